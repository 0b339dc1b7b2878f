// VELDRIX and RAOB run as programs on whole files: console texts and output bytes exactly,
// the usage screens, and every file failure a user can cause.
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fifo_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string VELDRIX = VELDRIX_PROGRAM;
const std::string RAOB = RAOB_PROGRAM;

// Strings at namespace scope are set in the order they stand in the file, so each banner must stay
// above the usage text that is built from it.
const std::string VELDRIX_BANNER = "SKEW-T COPY AND FILTER PROGRAM\nV1.1A  3/4/92\n\n";
const std::string VELDRIX_USAGE = VELDRIX_BANNER +
                                  "This program strips the 92xxx data group out of the\n"
                                  "rawinsonde observation so that the SKEW-T program can\n"
                                  "process it correctly.  The original file is then deleted.\n"
                                  "\n"
                                  "Usage:\n"
                                  "VELDRIX [inputfilespec] [outputfilespec]\n";
const std::string RAOB_BANNER = "\nRAWINSONDE FILTER UTILITY\nV1.0  6/21/93\n";
const std::string RAOB_USAGE =
    RAOB_BANNER + "\nUsage:\nRAOB [inputfilespec] [outputfilespec] [/S]\n";
// The five dots at the end belong to the fixed text. The tests add the progress dots after it, so
// a run with two of them shows seven in a row.
const std::string PROGRESS = "\n\nCopying and filtering rawinsonde reports.....";
const std::string CLOSING = "\n\nFile converted and copied!\n";

// Only the end of each entry gets a carriage return and line feed. An entry that holds a line feed
// of its own keeps it as it is and becomes two lines of the file.
std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Starts at 12 characters and grows by 6, so it stops at exactly 300 after 48 groups. That is past
// the 255 characters that both programs are expected to keep of a line.
const std::string LONG_TTAA = [] {
    std::string line = "TTAA  56121 ";
    while (line.size() < 300) {
        line += "12345 ";
    }
    return line;
}();

// 23 lines (two progress dots; one of them ends with a lone line feed, inside the 11th entry),
// then a byte 26 and text that is not part of the file. A 925-hPa block cut by the line feed
// is taken out of both lines.
const std::vector<std::string> REPORT_LINES = {
    "\x01",
    "710 ",
    "USUS01 KWBC 061200",
    "72403 TTAA  56121 72403 99013 08642 30503 00195 10258 34010 92839 06869",
    "01021 85530 06078 31519 70125 04079 28530 50579 10762 29035 40746",
    "23374 28048 30950 38366 28054 25073 46766 27555 20218 54564 27558",
    "41314 31313 44108 81106=",
    "TTBB 56128 72403 00013 08642 11004 10458 22963 08458=",
    "",
    "PPBB 56120 72403 90012 18010 22012=",
    "TTAA  56001 72440 99974 13249 16505 00165 ///// ///// 92829 17861\n19010 85545 12458=",
    LONG_TTAA,
    "31313 44108 81106",
    "31313 44108 81106",
    "31313 44108 81106",
    "31313 44108 81106",
    "31313 44108 81106",
    "31313 44108 81106",
    "31313 44108 81106",
    "31313 44108 81106",
    "31313 44108 81106",
    "31313 44108 81106",
};
// A hex escape takes in every hex digit after it, so the text behind \x1a must not begin with a
// digit or a letter from A to F. The expected outputs hold neither this byte nor anything after
// it.
const std::string REPORT_FILE = crlf_lines(REPORT_LINES) + "\x1aTTAA after the end\r\n";

// Works on its own copy of the lines, so the shared constants stay as they are. Indexes count from
// 0 and are not checked, so each must be below the number of lines. A replacement may hold a line
// end and so stand for two lines.
std::vector<std::string> with_lines(std::vector<std::string> lines,
                                    const std::vector<std::pair<size_t, std::string>>& changes) {
    for (const auto& [index, text] : changes) {
        lines[index] = text;
    }
    return lines;
}

// Entries 3 and 4 show a 925-hPa block that runs over a line end: 92839 06869 goes from the first
// line and 01021 from the next, and the station number before TTAA goes too. In entry 10 the block
// is cut by the lone line feed, which comes out as a carriage return and line feed. Each closing =
// becomes a semicolon, and the long line is cut to 255 characters. Entries not listed pass through
// unchanged.
const std::string VELDRIX_REPORT_OUTPUT = crlf_lines(with_lines(
    REPORT_LINES, {{3, "TTAA  56121 72403 99013 08642 30503 00195 10258 34010"},
                   {4, "85530 06078 31519 70125 04079 28530 50579 10762 29035 40746"},
                   {6, "41314 31313 44108 81106;"},
                   {7, "TTBB 56128 72403 00013 08642 11004 10458 22963 08458;"},
                   {9, "PPBB 56120 72403 90012 18010 22012;"},
                   {10, "TTAA  56001 72440 99974 13249 16505 00165 ///// /////\r\n85545 12458;"},
                   {11, LONG_TTAA.substr(0, 255)}}));

// RAOB keeps the 92xxx groups and the station number before TTAA, so entry 3 equals the input.
// What changes without the switch is the lone line feed in entry 10, which gains a carriage
// return, and the long line, which is cut to 255 characters.
const std::vector<std::string> RAOB_REPORT_LINES = with_lines(
    REPORT_LINES, {{3, "72403 TTAA  56121 72403 99013 08642 30503 00195 10258 34010 92839 06869"},
                   {10,
                    "TTAA  56001 72440 99974 13249 16505 00165 ///// ///// 92829 17861\r\n"
                    "19010 85545 12458="},
                   {11, LONG_TTAA.substr(0, 255)}});

// Built on the lines above, so the cut and the repaired line end carry over. The four entries here
// are the ones that hold an =, and the switch changes nothing else.
const std::string RAOB_REPORT_OUTPUT_SEMICOLONS = crlf_lines(with_lines(
    RAOB_REPORT_LINES,
    {{6, "41314 31313 44108 81106;"},
     {7, "TTBB 56128 72403 00013 08642 11004 10458 22963 08458;"},
     {9, "PPBB 56120 72403 90012 18010 22012;"},
     {10,
      "TTAA  56001 72440 99974 13249 16505 00165 ///// ///// 92829 17861\r\n19010 85545 12458;"}}));

class FiltersProgram : public testing::Test {
  protected:
    // Members are set in the order they are declared, so folder must come before the two paths
    // made from it. GoogleTest builds a new fixture for each test, which gives each one a folder
    // of its own.
    ScratchFolder folder;
    fs::path in = folder.path / "reports.txt";
    fs::path out = folder.path / "filtered.txt";

    // Only the input is written here. Tests that count the entries of the folder rely on
    // filtered.txt not being there at the start.
    void SetUp() override { write_bytes(in, REPORT_FILE); }
};

TEST_F(FiltersProgram, VeldrixCopiesWholeFile) {
    ProgramRun run = run_program(VELDRIX, {"reports.txt", "filtered.txt"}, folder.path);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, VELDRIX_BANNER + PROGRESS + ".." + CLOSING);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(read_bytes(out), VELDRIX_REPORT_OUTPUT);
    EXPECT_EQ(read_bytes(in), REPORT_FILE);  // the usage text's "deleted" is not so
}

TEST_F(FiltersProgram, RaobCopiesWholeFileInEachSemicolonMode) {
    for (const char* on : {"/S", "/s"}) {
        ProgramRun run = run_program(RAOB, {"reports.txt", "filtered.txt", on}, folder.path);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.console, RAOB_BANNER + PROGRESS + ".." + CLOSING);
        EXPECT_EQ(read_bytes(out), RAOB_REPORT_OUTPUT_SEMICOLONS) << on;
    }
    // The first element has to spell out its type, because the element type of the list cannot be
    // deduced from bare braces. The last one adds no third argument at all. A dash or a missing
    // slash does not turn the semicolons on.
    for (std::vector<std::string> off : {std::vector<std::string>{"-s"}, {"S"}, {}}) {
        std::vector<std::string> arguments = {"reports.txt", "filtered.txt"};
        arguments.insert(arguments.end(), off.begin(), off.end());
        ProgramRun run = run_program(RAOB, arguments, folder.path);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(read_bytes(out), crlf_lines(RAOB_REPORT_LINES));
    }
    EXPECT_EQ(read_bytes(in), REPORT_FILE);
}

TEST_F(FiltersProgram, LowerCaseNamesRunTheSamePrograms) {
    fs::path programs = fs::path(VELDRIX).parent_path();
    EXPECT_EQ(run_program((programs / "veldrix").string(), {}, folder.path).console, VELDRIX_USAGE);
    EXPECT_EQ(run_program((programs / "raob").string(), {}, folder.path).console, RAOB_USAGE);
}

// Too few names is not treated as an error: both programs show the usage text and end with status
// 0. The single entry counted at the end is reports.txt, so none of these runs left a file behind.
TEST_F(FiltersProgram, UsageWhenTheOutputFileIsNotNamed) {
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{}, {"reports.txt"}, {"reports.txt", ""}}) {
        ProgramRun veldrix = run_program(VELDRIX, arguments, folder.path);
        EXPECT_EQ(veldrix.exit_status, 0);
        EXPECT_EQ(veldrix.console, VELDRIX_USAGE);
        ProgramRun raob = run_program(RAOB, arguments, folder.path);
        EXPECT_EQ(raob.exit_status, 0);
        EXPECT_EQ(raob.console, RAOB_USAGE);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

TEST_F(FiltersProgram, EmptyInputGivesEmptyOutputAndNoDot) {
    write_bytes(in, "");
    // The old text makes sure that an empty result comes from the program replacing the file, and
    // not from a file that was empty or missing before the run.
    write_bytes(out, "old contents\r\n");
    ProgramRun run = run_program(VELDRIX, {"reports.txt", "filtered.txt"}, folder.path);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, VELDRIX_BANNER + PROGRESS + CLOSING);
    EXPECT_EQ(read_bytes(out), "");
    run = run_program(RAOB, {"reports.txt", "filtered.txt"}, folder.path);
    EXPECT_EQ(run.console, RAOB_BANNER + PROGRESS + CLOSING);
    EXPECT_EQ(read_bytes(out), "");
}

TEST_F(FiltersProgram, ConsoleIsClearedOnlyOnATerminal) {
    int terminal = -1;
    // The child gets the new terminal as its standard input, output and error, while the parent
    // reads what is shown through the other end.
    pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        GTEST_SKIP() << "no pseudo-terminal";
    }
    if (child == 0) {
        // execl returns only when it fails. _exit then ends the child at once, so that the copied
        // test process does not go on to run tests or exit handlers of its own.
        execl(VELDRIX.c_str(), VELDRIX.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string shown;
    char bytes[256];
    ssize_t count = 0;
    // The end of the child's output can show up as 0 or, on Linux, as an error once the terminal's
    // other side is closed; both end the loop. Reading comes before waitpid because a child with a
    // full terminal buffer would block and never exit.
    while ((count = read(terminal, bytes, sizeof bytes)) > 0) {
        shown.append(bytes, static_cast<size_t>(count));
    }
    waitpid(child, nullptr, 0);
    close(terminal);
    // rfind with position 0 can match only at the very start. The text compared stops before the
    // first line end, since a terminal normally turns a line feed into a carriage return and line
    // feed.
    EXPECT_EQ(shown.rfind("\033[H\033[2JSKEW-T COPY AND FILTER PROGRAM", 0), 0u) << shown;
    // A file gets the banner without control sequences.
    EXPECT_EQ(run_program(VELDRIX, {}, folder.path).console.rfind("SKEW-T", 0), 0u);
}

TEST_F(FiltersProgram, BundledSampleHasCrLfReportsAndFilters) {
    const std::string sample = read_bytes(fs::path(SOURCE_ROOT) / "data/reports/sample-raob.txt");
    size_t lines = 0;
    for (size_t i = 0; i < sample.size(); ++i) {
        if (sample[i] == '\n') {
            ASSERT_TRUE(i > 0 && sample[i - 1] == '\r') << "byte " << i;
            ++lines;
        }
    }
    // The checks further down that = and the 92 groups are gone would prove nothing if the sample
    // did not hold them to begin with.
    for (const char* part : {"TTAA  ", "TTBB  ", "PPBB  ", " 92", "=\r\n"}) {
        EXPECT_NE(sample.find(part), std::string::npos) << part;
    }
    write_bytes(in, sample);
    ASSERT_EQ(run_program(VELDRIX, {"reports.txt", "filtered.txt"}, folder.path).exit_status, 0);
    std::string veldrix = read_bytes(out);
    // The same number of line feeds as the input shows that taking out blocks neither joins nor
    // drops lines, even where a block runs over a line end.
    EXPECT_EQ(std::count(veldrix.begin(), veldrix.end(), '\n'), static_cast<long>(lines));
    EXPECT_EQ(veldrix.find('='), std::string::npos);
    EXPECT_EQ(veldrix.find(" 92"), std::string::npos);  // every 925-hPa block is gone
    ASSERT_EQ(run_program(RAOB, {"reports.txt", "filtered.txt", "/S"}, folder.path).exit_status, 0);
    std::string raob = read_bytes(out);
    EXPECT_EQ(std::count(raob.begin(), raob.end(), '\n'), static_cast<long>(lines));
    // RAOB leaves the station number in front of TTAA, where VELDRIX takes it off.
    EXPECT_NE(raob.find("\r\n72206 TTAA  75121 72206 "), std::string::npos);
}

TEST_F(FiltersProgram, FilesWithoutPermissionAreRefused) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold for root";
    }
    write_bytes(out, "old contents\r\n");
    // The input is still readable at this point, so the first failure can only concern the output.
    // Its permissions are taken away afterwards for the second run.
    fs::permissions(out, fs::perms::owner_read);
    ProgramRun run = run_program(VELDRIX, {"reports.txt", "filtered.txt"}, folder.path);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "VELDRIX: cannot write the output file \"filtered.txt\": Permission denied\n");
    fs::permissions(in, fs::perms::none);
    run = run_program(RAOB, {"reports.txt", "other.txt"}, folder.path);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "RAOB: cannot open the input file \"reports.txt\": Permission denied\n");
    // An input that cannot be opened must not leave a new, empty output behind.
    EXPECT_FALSE(fs::exists(folder.path / "other.txt"));
}

TEST_F(FiltersProgram, AConsoleReaderThatGoesAwayDoesNotStopTheCopy) {
    // 55,000 lines give 5,000 progress dots, more than one buffer of console text: the copy
    // is finished and the program ends as usual.
    std::string many;
    for (int i = 0; i < 2500; ++i) {
        many += crlf_lines(REPORT_LINES);
    }
    write_bytes(in, many);
    for (const std::string& program : {VELDRIX, RAOB}) {
        // A run with a normal console makes whole.txt, which the run without a console reader has
        // to match byte for byte.
        ASSERT_EQ(run_program(program, {"reports.txt", "whole.txt", "/S"}, folder.path).exit_status,
                  0);
        EXPECT_EQ(run_program(program, {"reports.txt", "filtered.txt", "/S"}, folder.path, "", {},
                              {.console_reader_gone = true})
                      .exit_status,
                  0)
            << program;
        EXPECT_EQ(read_bytes(out), read_bytes(folder.path / "whole.txt")) << program;
    }
    // The three entries are reports.txt, whole.txt and filtered.txt, so no temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), {}), 3);
}

TEST_F(FiltersProgram, AFifoWithAWriterIsCopiedAsAFileIs) {
    // std::pair turns each literal into a const char pointer, so texts of different lengths still
    // give pairs of one type, as the list needs.
    for (const auto& [program, extra] :
         {std::pair{VELDRIX, ""}, std::pair{RAOB, ""}, std::pair{RAOB, "/S"}}) {
        const ProgramRun from_file =
            run_program(program, {"reports.txt", "whole.txt", extra}, folder.path);
        ASSERT_EQ(from_file.exit_status, 0) << from_file.errors;
        // The order in which reader and writer open a FIFO decides whether the reader finds data,
        // an open but silent writer, or no writer yet. The result must be the same as from a
        // regular file each time.
        for (const FifoWriting when :
             {FifoWriting::before_the_reader_opens, FifoWriting::after_the_reader_waits,
              FifoWriting::opens_after_the_reader}) {
            const FifoWriter writer(folder.path / "fifo", REPORT_FILE, when);
            // The time limit turns a program that would wait for ever on the FIFO into a failed
            // check.
            const ProgramRun run = run_program(program, {"fifo", "filtered.txt", extra},
                                               folder.path, "", {}, {.seconds_allowed = 10});
            EXPECT_EQ(run.exit_status, 0) << program << " " << extra << ": " << run.errors;
            EXPECT_EQ(run.console, from_file.console) << program << " " << extra;
            EXPECT_EQ(read_bytes(out), read_bytes(folder.path / "whole.txt")) << program;
            // Frees the name, as the next round needs a new FIFO under the same one.
            fs::remove(folder.path / "fifo");
        }
    }
}

struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<std::string> arguments;
    std::string error;                  // the line on standard error, after "<program>: "
    bool output_untouched;              // an existing filtered.txt keeps its contents
    unsigned long file_size_limit = 0;  // bytes, 0 for none
};

// GoogleTest finds this overload by the type of its argument, so it has to stay in the same
// namespace as FailureCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& param, std::ostream* os) {
    *os << param.name;
}

// FiltersProgram supplies the folder and paths, and WithParamInterface supplies GetParam, so the
// body below runs once for each FailureCase.
class FiltersFailure : public FiltersProgram, public testing::WithParamInterface<FailureCase> {};

// Every case leaves the input and an existing output as they were, and no temporary file.
TEST_P(FiltersFailure, OneLineNamingTheFileAndNonZeroStatus) {
    // These four entries are what the cases refer to by name. The folder also has to exist for the
    // path ./folder/../reports.txt to resolve.
    fs::create_directory(folder.path / "folder");
    fs::create_symlink("reports.txt", folder.path / "link.txt");
    fs::create_hard_link(in, folder.path / "hard.txt");
    ASSERT_EQ(mkfifo((folder.path / "pipe.txt").c_str(), 0600), 0);
    std::string many_reports;  // output well over a file-size limit of 512 bytes
    for (int i = 0; i < 20; ++i) {
        many_reports += crlf_lines(REPORT_LINES);
    }
    write_bytes(in, many_reports);
    // The 1 added is for filtered.txt, which is first written inside the loop. With the input, the
    // folder, the two links and the FIFO that makes 6, and a leftover temporary file would make 7.
    const size_t entries = std::distance(fs::directory_iterator(folder.path), {}) + 1;
    for (const auto& [program, name] : {std::pair{VELDRIX, "VELDRIX"}, std::pair{RAOB, "RAOB"}}) {
        const std::string old_output = "old contents\r\n";
        // Written anew for each program, so that what VELDRIX does to the file cannot affect the
        // check on RAOB.
        write_bytes(out, old_output);
        // A run that waits is killed after 10 s.
        ProgramRun run =
            run_program(program, GetParam().arguments, folder.path, "", {},
                        {.file_size_limit = GetParam().file_size_limit, .seconds_allowed = 10});
        EXPECT_EQ(run.exit_status, 1) << name;
        EXPECT_EQ(run.errors, std::string(name) + ": " + GetParam().error + "\n");
        EXPECT_EQ(run.console.find("File converted"), std::string::npos);
        // The progress text has no line end of its own. A program that fails after showing it must
        // still finish the line, or the error would follow on the same line of a terminal.
        EXPECT_TRUE(run.console.empty() || run.console.back() == '\n');
        EXPECT_EQ(read_bytes(in), many_reports);
        if (GetParam().output_untouched) {
            EXPECT_EQ(read_bytes(out), old_output) << name;
        }
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(folder.path), {})),
                  entries);
    }
    // A program that replaced the output by name would have turned the FIFO into a regular file.
    EXPECT_TRUE(fs::is_fifo(folder.path / "pipe.txt"));
}

// The expected errors quote each name just as it was given. Endings such as "No such file or
// directory" are the system's own texts, while those about devices, FIFOs and equal files are the
// programs' own. The last four cases reach one file by the same name, another path, a symbolic
// link and a hard link, so comparing names alone would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Files, FiltersFailure,
    testing::Values(
        FailureCase{"missing_input",
                    {"missing.txt", "filtered.txt"},
                    "cannot open the input file \"missing.txt\": No such file or directory",
                    true},
        FailureCase{"input_is_a_folder",
                    {"folder", "filtered.txt"},
                    "cannot read the input file \"folder\": Is a directory",
                    true},
        FailureCase{"input_is_a_device",
                    {"/dev/zero", "filtered.txt"},
                    "cannot read the input file \"/dev/zero\": it is a device, not a regular file",
                    true},
        FailureCase{"input_is_a_fifo_with_no_writer",
                    {"pipe.txt", "filtered.txt"},
                    "cannot read the input file \"pipe.txt\": it is a FIFO with no writer",
                    true},
        FailureCase{"output_in_a_missing_folder",
                    {"reports.txt", "nowhere/out.txt"},
                    "cannot create the output file \"nowhere/out.txt\": No such file or directory",
                    true},
        FailureCase{"output_is_a_folder",
                    {"reports.txt", "folder"},
                    "cannot write the output file \"folder\": it is a folder",
                    true},
        FailureCase{
            "output_is_a_device",
            {"reports.txt", "/dev/full"},
            "cannot write the output file \"/dev/full\": it is a device, not a regular file",
            true},
        FailureCase{"output_is_a_fifo",
                    {"reports.txt", "pipe.txt"},
                    "cannot write the output file \"pipe.txt\": it is a FIFO, not a regular file",
                    true},
        FailureCase{"file_size_limit",
                    {"reports.txt", "filtered.txt"},
                    "cannot write the output file \"filtered.txt\": File too large",
                    true,
                    512},
        FailureCase{
            "same_name",
            {"reports.txt", "reports.txt"},
            "the output file \"reports.txt\" is the input file \"reports.txt\"; nothing written",
            true},
        FailureCase{
            "same_file_by_another_path",
            {"reports.txt", "./folder/../reports.txt"},
            "the output file \"./folder/../reports.txt\" is the input file \"reports.txt\"; "
            "nothing written",
            true},
        FailureCase{
            "same_file_through_a_link",
            {"reports.txt", "link.txt"},
            "the output file \"link.txt\" is the input file \"reports.txt\"; nothing written",
            true},
        FailureCase{
            "same_file_through_a_hard_link",
            {"hard.txt", "reports.txt"},
            "the output file \"reports.txt\" is the input file \"hard.txt\"; nothing written",
            true}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
