// Whole runs of `process`: the usage screen, the missing input, whole files with their exact
// console text and output bytes, and every way a file can fail.
#include "tests/converter/converter_test_support.h"
#include "tests/support/fifo_writer.h"
#include "tests/support/program_run.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace converter_test;

namespace {

// Runs the converter on small reports and on a sample file, and compares exit status, console,
// error text and output bytes exactly. Most tests call run(), which executes run_process inside
// the test program; those that need an environment variable, a limit or a lost console reader
// start the built program through run_program instead. Two shared reports serve most tests: with
// the usual table the first gives one known record and the second gives none, and an end-of-data
// record closes each finished output. Tests share only constants, as each makes its own scratch
// folder.
const std::string USAGE = crlf({
    " ",
    "QUILLOX V1.0A",
    " ",
    "QUILLOX converts TTAA files into AFOS .50S files compatible with",
    "AFOS applications.",
    " ",
    "Usage:",
    "PROCESS [infile] [outfile] [optionalraobtime]",
    " ",
    "If you are crunching rawinsonde reports, insert a value in",
    "\"optionalraobtime\" (either 00 or 12) so that other times will be",
    "ignored by Quorvix.  If you enter \"00\", Quorvix will",
    "allow only 23Z, 00Z, 01Z, and 02Z data.  If you enter \"12\", Quorvix",
    "will allow only 11Z, 12Z, 13Z, and 14Z data.",
    " ",
    "Examples:",
    "PROCESS C:\\WXFEED\\CUR_SA.DAT C:\\WEATHER\\DATA.SFC",
    "PROCESS C:\\WXFEED\\UA12Z.DAT C:\\WEATHER\\DATA.UPR 12",
});

const std::string SAMPLE = std::string(SOURCE_ROOT) + "/data/reports/sample-ttaa.txt";
// Ends in a slash because file names are appended to it directly.
const std::string EXPECTED = std::string(SOURCE_ROOT) + "/tests/converter/expected/";

// Counts what lies directly in the folder: a subfolder, link or FIFO counts as one, and the
// contents of a subfolder do not count. The tests use it to notice stray outputs and temporary
// files.
size_t entries(const ScratchFolder& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        ++count;
    }
    return count;
}

// Two reports of the same hour: Key West (in the table) and one that is not.
const std::string TWO_REPORTS = crlf({
    "TTAA 56001 72201 99019 24856 09012 00136 24456 09515 92808 20456",
    "10521 85521 16856 13020 70141 05857 18522 50583 11765 26529 40750",
    "23165 26541 30958 38564 26552 25083 47162 26557 20230 56964 26555=",
    "TTAA 56001 72999 99019 24856 09012 00136 24456 09515 92808 20456",
    "10521 85521 16856 13020 70141 05857 18522 50583 11765 26529 40750",
    "23165 26541 30958 38564 26552 25083 47162 26557 20230 56964 26555=",
});
// Worked from the groups 50583 11765 26529: height 583; temperature -11, since the odd last digit
// of 117 tenths means below zero; dew point -26, since 65 stands for a spread of 15 degrees; wind
// 265 at 29. The position comes from the table, where 2433N is 24 + 33/60 = 24.55 and 08147W is
// 081.78, west being positive.
const std::string KEY_WEST_RECORD = "72201,24.55,081.78,13,583,-11,-26,265,29,0\r\n";

// Zero times gives an empty text. It multiplies reports for an input and records for the output
// expected from it.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

}  // namespace

TEST(ConverterProcessRun, UsageWhenTheOutputIsNotNamed) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_bytes(input, TWO_REPORTS);
    // No arguments, an input alone, and an empty output name with or without an input: an empty
    // name counts as no name. The input exists in two of the cases, so the usage screen cannot be
    // due to a missing file.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {input}, {input, ""}, {"", ""}}) {
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.console, USAGE);
        EXPECT_EQ(result.errors, "");
    }
    // Only in.txt is there, so no output was created.
    EXPECT_EQ(entries(folder), 1u);
}

TEST(ConverterProcessRun, MissingInputIsReportedWithStatusOne) {
    ScratchFolder folder;
    const std::string output = folder.file("out.txt");
    // An empty input name beside a named output counts as a missing file, not as a call for the
    // usage screen. A missing folder on the way to the file is reported in the same way.
    for (const std::string& input :
         {folder.file("absent.txt"), std::string(), folder.file("absent/in.txt")}) {
        const RunResult result = run({input, output});
        EXPECT_EQ(result.status, 1);
        // This message goes to the console with status 1, unlike the other file failures, which go
        // to the error stream with EXIT_FILE_FAILURE.
        EXPECT_EQ(result.console, crlf({"The input file \"" + input + "\" does not exist!", " "}));
        EXPECT_EQ(result.errors, "");
    }
    EXPECT_EQ(entries(folder), 0u);
}

TEST(ConverterProcessRun, SampleFileGivesTheExpectedBytes) {
    ScratchFolder folder;
    // "012" is expected to give the same bytes as no window at all: it is not cut down to "12" and
    // filters nothing.
    const struct {
        const char* window;
        const char* expected;
    } runs[] = {{"12", "sample-ttaa-12"}, {"", "sample-ttaa-all"}, {"012", "sample-ttaa-all"}};
    for (const auto& r : runs) {
        const std::string output = folder.file(std::string("out") + r.window + ".txt");
        std::vector<std::string> arguments{SAMPLE, output};
        // An empty window means that the third argument is left out altogether, not passed as an
        // empty string.
        if (*r.window != '\0') {
            arguments.push_back(r.window);
        }
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 0) << r.window;
        EXPECT_EQ(result.errors, "");
        // One console text serves all three runs, because stations are announced whether or not
        // the window lets their records through.
        EXPECT_EQ(result.console, read_bytes(EXPECTED + "sample-ttaa-console.txt")) << r.window;
        EXPECT_EQ(read_bytes(output), read_bytes(EXPECTED + r.expected + ".txt")) << r.window;
    }
}

TEST(ConverterProcessRun, HourWindowZeroAndDoubleZeroAgree) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_bytes(input, TWO_REPORTS);
    // Both runs write the same out.txt, so the second also has to replace the records of the
    // first.
    for (const char* window : {"0", "00"}) {
        const RunResult result = run({input, folder.file("out.txt"), window});
        // Station 72999 is announced although the table does not know it; the lookup decides only
        // whether a record is written.
        EXPECT_EQ(result.console,
                  BANNER + crlf({"Processing station 72201...", "Processing station 72999..."}) +
                      CLOSING);
        EXPECT_EQ(read_bytes(folder.file("out.txt")), KEY_WEST_RECORD + END_OF_DATA);
    }
    // With "12" both reports are announced and neither is written; the second is still found.
    const RunResult twelve = run({input, folder.file("out.txt"), "12"});
    EXPECT_NE(twelve.console.find("Processing station 72999..."), std::string::npos);
    // Both reports carry 56001, whose third and fourth digits give hour 00. That lies outside the
    // 11 to 14 allowed by "12", so only the end-of-data record remains.
    EXPECT_EQ(read_bytes(folder.file("out.txt")), END_OF_DATA);
}

TEST(ConverterProcessRun, EdgesOfTheInput) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    const std::string output = folder.file("out.txt");
    // The output member is what must stand before the end-of-data record: nothing, or the Key West
    // record. Line ends may be CR LF, LF or CR, and the last line may lack one. The byte 0x1A ends
    // the input, so the report for 72250 after it is not read. A NIL report must not take the
    // 500-hPa group of the report that follows it.
    const struct {
        const char* name;
        std::string input;
        std::string output;
    } cases[] = {
        {"no report", crlf({"USUS01 KWBC 061200", "TTBB 56128 72201 00019 24856"}), ""},
        {"empty file", "", ""},
        {"last line", "TTAA 56001 72201 99019 50583 11765 26529", KEY_WEST_RECORD},
        {"no line end", "TTAA 56001 72201 99019 24856 09012\r\n50583 11765 26529", KEY_WEST_RECORD},
        {"end mark", "TTAA 56001 72201 99019 50583 11765 26529\r\n\x1aTTAA 56001 72250 50580",
         KEY_WEST_RECORD},
        {"asterisk", "*TTAA 56001 72201 99019 50583 11765 26529\r\n", KEY_WEST_RECORD},
        {"text before", "\x01  72201 TTAA 56001 72201 99019 50583 11765 26529\r\n",
         KEY_WEST_RECORD},
        {"raob data", "RAOB DATA TTAA 56001 72201 99019 50583 11765 26529\r\n", ""},
        {"nil then report",
         "TTAA 56001 72250 NIL=\r\nTTAA 56001 72201 99019 50583 11765 26529=\r\n", KEY_WEST_RECORD},
        {"no 500 group", "TTAA 56001 72201 99019 24856 09012=\r\n", ""},
        {"line feeds only", "TTAA 56001 72201 99019 24856\n50583 11765 26529\n", KEY_WEST_RECORD},
        {"cr only", "TTAA 56001 72201 99019 24856\r50583 11765 26529\r", KEY_WEST_RECORD},
    };
    for (const auto& c : cases) {
        // The same two files are rewritten for each case, so the output of one case must be fully
        // replaced by the next.
        write_bytes(input, c.input);
        const RunResult result = run({input, output});
        // A file without a usable report, even an empty one, is still a successful run.
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(read_bytes(output), c.output + END_OF_DATA) << c.name;
    }
}

TEST(ConverterProcessRun, OutputNamingTheInputIsRefused) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_bytes(input, TWO_REPORTS);
    // These names reach the input by different routes. Comparing path texts would miss them all,
    // and resolving links would still miss the hard link, which is a second name of equal
    // standing. The check has to compare the files themselves.
    std::filesystem::create_symlink(input, folder.file("link.txt"));
    std::filesystem::create_hard_link(input, folder.file("hard.txt"));
    for (const std::string& output :
         {input, folder.file("link.txt"), folder.file("hard.txt"), folder.file("./in.txt")}) {
        const RunResult result = run({input, output});
        EXPECT_EQ(result.status, EXIT_FILE_FAILURE) << output;
        // An empty console shows that the refusal comes before the banner.
        EXPECT_EQ(result.console, "") << output;
        // The message repeats the output name as it was given, not the file it resolves to.
        EXPECT_EQ(result.errors, "process: the output file \"" + output +
                                     "\" is the input file \"" + input +
                                     "\"; writing it would destroy the input\n");
        // Read again after each refusal, since a single truncating open would already have emptied
        // the file.
        EXPECT_EQ(read_bytes(input), TWO_REPORTS);
    }
}

TEST(ConverterProcessRun, OutputNamingTheStationTableIsRefused) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_bytes(input, TWO_REPORTS);
    // The run gets a copy of the table, so a failing test overwrites the copy and not the
    // committed file.
    const std::string table = folder.file("world.stn");
    const std::string stations = read_bytes(TABLE);
    write_bytes(table, stations);
    std::filesystem::create_symlink(table, folder.file("link.stn"));
    for (const std::string& output : {table, folder.file("link.stn")}) {
        // The input is a valid one, so the table's name as output is the only ground for refusing.
        const RunResult result = run({input, output}, table);
        EXPECT_EQ(result.status, EXIT_FILE_FAILURE) << output;
        EXPECT_EQ(result.console, "") << output;
        EXPECT_EQ(result.errors, "process: the output file \"" + output +
                                     "\" is the station table \"" + table +
                                     "\"; writing it would destroy the table\n");
        EXPECT_EQ(read_bytes(table), stations);
    }
}

TEST(ConverterProcessRun, FileFailuresNameTheFileAndTheCause) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_bytes(input, TWO_REPORTS);
    const std::string output = folder.file("out.txt");
    // The banner member records how far a run gets. Input and table are opened before the banner
    // is printed and the output after it, so only the three output cases expect it. Moving one of
    // these steps changes the flags. The message is held without the "process: " prefix and the
    // line end; its causes include the system's own error texts.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string table;
        std::string message;
        bool banner;
    } cases[] = {
        {"input folder",
         {folder.path.string(), output},
         TABLE,
         "cannot read the input file \"" + folder.path.string() + "\": Is a directory",
         false},
        {"no table",
         {input, output},
         folder.file("absent.stn"),
         "cannot open the station table \"" + folder.file("absent.stn") +
             "\": No such file or directory",
         false},
        {"table folder",
         {input, output},
         folder.path.string(),
         "cannot read the station table \"" + folder.path.string() + "\": Is a directory",
         false},
        {"output folder missing",
         {input, folder.file("absent/out.txt")},
         TABLE,
         "cannot create the output file \"" + folder.file("absent/out.txt") +
             "\": No such file or directory",
         true},
        {"output is a folder",
         {input, folder.path.string()},
         TABLE,
         "cannot write the output file \"" + folder.path.string() + "\": it is a folder",
         true},
        {"output is a device",
         {input, "/dev/full"},
         TABLE,
         "cannot write the output file \"/dev/full\": it is a device, not a regular file",
         true},
        {"table is a device",
         {input, output},
         "/dev/zero",
         "cannot read the station table \"/dev/zero\": it is not a regular file",
         false},
    };
    // Each case breaks one file and keeps the others usable, so the message can only concern that
    // file.
    for (const auto& c : cases) {
        const RunResult result = run(c.arguments, c.table);
        EXPECT_EQ(result.status, EXIT_FILE_FAILURE) << c.name;
        EXPECT_EQ(result.errors, "process: " + c.message + "\n") << c.name;
        // Compares two truth values, so a banner that appears too early fails just as a missing
        // one does.
        EXPECT_EQ(result.console.starts_with(BANNER), c.banner) << c.name;
        EXPECT_EQ(result.console.find("New file processed!"), std::string::npos) << c.name;
    }
    // The cases that name out.txt all fail at the input or the table, so it must never have been
    // created.
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(ConverterProcessRun, InputsThatCouldNeverEndAreRefusedBeforeTheOutput) {
    // A device never ends and a FIFO that nobody writes to would be waited on for ever; each is
    // refused by name before the output is touched. A run is killed after 10 s, should it wait.
    ScratchFolder folder;
    // A good input is needed for the last case, where the table is the FIFO; the old output shows
    // whether a refused run touched it.
    write_bytes(folder.file("in.txt"), TWO_REPORTS);
    write_bytes(folder.file("out.txt"), "old records\r\n");
    // Nothing in this test opens the FIFO for writing, so a plain blocking open for reading would
    // wait without end.
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    const struct {
        std::string input;
        std::string table;
        std::string message;
    } cases[] = {
        {"/dev/zero", TABLE,
         "cannot read the input file \"/dev/zero\": it is a device, not a regular file"},
        {"fifo", TABLE, "cannot read the input file \"fifo\": it is a FIFO with no writer"},
        {"in.txt", folder.file("fifo"),
         "cannot read the station table \"" + folder.file("fifo") + "\": it is not a regular file"},
    };
    for (const auto& c : cases) {
        // Started as a separate program because a wait inside run() would hang the whole test
        // program, whereas this one can be killed. The program works in the scratch folder, hence
        // the bare "fifo" and "in.txt" in the messages. Within the loop the name run means this
        // result and hides the helper function.
        const ProgramRun run = run_program(PROCESS_PROGRAM, {c.input, "out.txt"}, folder.path, "",
                                           {{"WORLD_STN", c.table}}, {.seconds_allowed = 10});
        EXPECT_EQ(run.exit_status, EXIT_FILE_FAILURE) << c.input;
        EXPECT_EQ(run.errors, "process: " + c.message + "\n") << c.input;
        EXPECT_EQ(run.console, "") << c.input;
        EXPECT_EQ(read_bytes(folder.file("out.txt")), "old records\r\n") << c.input;
        // Counts in.txt, out.txt and the FIFO: no temporary file was left beside them.
        EXPECT_EQ(entries(folder), 3u) << c.input;
    }
}

TEST(ConverterProcessRun, AFifoWithAWriterIsReadToItsEnd) {
    // With the test above this fixes the rule for an input FIFO: one without a writer is refused,
    // one with a writer is read, whichever side comes first.
    for (const FifoWriting when :
         {FifoWriting::before_the_reader_opens, FifoWriting::after_the_reader_waits,
          FifoWriting::opens_after_the_reader}) {
        ScratchFolder folder;
        // Must exist before the program starts and stay until it has ended. It is declared after
        // the folder, so it is destroyed before the folder that holds its FIFO.
        const FifoWriter writer(folder.file("fifo"), TWO_REPORTS, when);
        const ProgramRun run = run_program(PROCESS_PROGRAM, {"fifo", "out.txt"}, folder.path, "",
                                           {{"WORLD_STN", TABLE}}, {.seconds_allowed = 10});
        EXPECT_EQ(run.exit_status, 0) << run.errors;
        // The complete record and the end-of-data record show that both reports arrived through
        // the FIFO just as from a regular file.
        EXPECT_EQ(read_bytes(folder.file("out.txt")), KEY_WEST_RECORD + END_OF_DATA);
    }
}

TEST(ConverterProcessRun, ProgramTakesItsTableFromTheEnvironment) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_bytes(input, TWO_REPORTS);
    const std::string table = folder.file("my.stn");
    // This table knows only 72999, the station the usual table lacks. The two reports thus change
    // roles, which proves that the table named in WORLD_STN was used.
    write_bytes(table, crlf({"     72999 1000N 02000E    0"}));
    const ProgramRun run = run_program(PROCESS_PROGRAM, {"in.txt", "out.txt"}, folder.path, "",
                                       {{"WORLD_STN", table}});
    EXPECT_EQ(run.exit_status, 0);
    // 02000E becomes -020.00 because east is negative in a record. The fields from 583 on equal
    // Key West's, as both reports carry the same groups.
    EXPECT_EQ(read_bytes(folder.file("out.txt")),
              "72999,10.00,-020.00,0,583,-11,-26,265,29,0\r\n" + END_OF_DATA);
    EXPECT_EQ(
        run.console,
        BANNER + crlf({"Processing station 72201...", "Processing station 72999..."}) + CLOSING);
    EXPECT_EQ(run.errors, "");

    const ProgramRun failing =
        run_program(PROCESS_PROGRAM, {input, folder.file("out2.txt")}, folder.path, "",
                    {{"WORLD_STN", folder.file("none.stn")}});
    EXPECT_EQ(failing.exit_status, EXIT_FILE_FAILURE);
    EXPECT_EQ(failing.errors, "process: cannot open the station table \"" +
                                  folder.file("none.stn") + "\": No such file or directory\n");
    // Called without WORLD_STN set here and without arguments: the usage screen must come up
    // without a table being named.
    const ProgramRun usage = run_program(PROCESS_PROGRAM, {}, folder.path);
    EXPECT_EQ(usage.exit_status, 0);
    EXPECT_EQ(usage.console, USAGE);
}

TEST(ConverterProcessRun, AFailedRunLeavesTheOldOutputAsItWas) {
    // A file-size limit of 512 bytes stops the writing of 200 records part-way.
    ScratchFolder folder;
    // Gives 200 records of 44 bytes each, 8800 in all, so a limit of 512 is passed within the
    // twelfth record.
    write_bytes(folder.file("in.txt"), repeated(TWO_REPORTS, 200));
    write_bytes(folder.file("out.txt"), "old records\r\n");
    const ProgramRun run = run_program(PROCESS_PROGRAM, {"in.txt", "out.txt"}, folder.path, "",
                                       {{"WORLD_STN", TABLE}}, {.file_size_limit = 512});
    // A write past the limit raises a signal that by default ends the process. An ordinary exit
    // status with a message requires the program to outlive it and see the failed write.
    EXPECT_EQ(run.exit_status, EXIT_FILE_FAILURE);
    EXPECT_EQ(run.errors, "process: cannot write the output file \"out.txt\": File too large\n");
    // The old text survives only if new records do not go straight into out.txt but replace it
    // once they are complete.
    EXPECT_EQ(read_bytes(folder.file("out.txt")), "old records\r\n");
    EXPECT_EQ(entries(folder), 2u);  // in.txt and out.txt: no temporary file left
}

TEST(ConverterProcessRun, OutputsThatAreLinksOrSpecialFiles) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_bytes(input, TWO_REPORTS);
    std::filesystem::create_directory(folder.file("data"));
    write_bytes(folder.file("data/real.50s"), "old\r\n");
    // The target is relative, so it is resolved from the folder of the link and not from the
    // directory the tests run in.
    std::filesystem::create_symlink("data/real.50s", folder.file("link.50s"));
    ASSERT_EQ(mkfifo(folder.file("pipe.50s").c_str(), 0600), 0);

    // A link is followed: its target gets the records and the link stays.
    RunResult result = run({input, folder.file("link.50s")});
    EXPECT_EQ(result.status, 0) << result.errors;
    // Renaming a finished file over the link's own name would turn the link into a regular file
    // and leave the target with its old text. The target has to be found first.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.50s")));
    EXPECT_EQ(read_bytes(folder.file("data/real.50s")), KEY_WEST_RECORD + END_OF_DATA);

    // A FIFO is refused, not replaced.
    result = run({input, folder.file("pipe.50s")});
    EXPECT_EQ(result.status, EXIT_FILE_FAILURE);
    EXPECT_EQ(result.errors, "process: cannot write the output file \"" + folder.file("pipe.50s") +
                                 "\": it is a FIFO, not a regular file\n");
    // Checked besides the message, because replacing the FIFO by a regular file would destroy what
    // another program may be waiting on.
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("pipe.50s")));
    // in.txt, the folder data, the link and the FIFO; the folder counts once.
    EXPECT_EQ(entries(folder), 4u);
}

TEST(ConverterProcessRun, AConsoleReaderThatGoesAwayDoesNotStopTheRun) {
    // 400 reports give 12 KB of console lines, more than one buffer of them: the program
    // finishes the file and ends as usual.
    ScratchFolder folder;
    write_bytes(folder.file("in.txt"), repeated(TWO_REPORTS, 200));
    // Writing to a pipe without a reader raises a signal that ends a process by default, so the
    // program must get past both the signal and the failed writes.
    const ProgramRun run = run_program(PROCESS_PROGRAM, {"in.txt", "out.txt"}, folder.path, "",
                                       {{"WORLD_STN", TABLE}}, {.console_reader_gone = true});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    // The full output is required, not just a good status, so a run that stopped early without
    // complaint would fail here.
    EXPECT_EQ(read_bytes(folder.file("out.txt")), repeated(KEY_WEST_RECORD, 200) + END_OF_DATA);
    EXPECT_EQ(entries(folder), 2u);
}

TEST(ConverterProcessRun, NoRecordHoldsTheSeparator) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    const std::string output = folder.file("out.txt");
    const std::string table = folder.file("world.stn");
    // The second line has a comma inside its latitude. Copied into a record it would add a field
    // and shift those after it.
    write_bytes(table, crlf({"KEY  72201 2433N 08147W    43", "BAD  72202 2,33N 08147W    43"}));
    // The first report has its bad text in the groups themselves, the second is sound and fails
    // only through the table, so each source of a comma is tried alone.
    write_bytes(input, crlf({"TTAA 56001 72201 99019 50NAN 1,765 26529=",
                             "TTAA 56001 72202 99019 50583 11765 26529="}));
    const RunResult result = run({input, output}, table);
    // A station left out for its comma does not make the run fail; only the error line tells of
    // it.
    EXPECT_EQ(result.status, 0);
    // A group that is not a number gives its fields as missing; a "," from the table, which
    // cannot be marked so, gives no record and a line saying why.
    EXPECT_EQ(read_bytes(output), "72201,24.55,081.78,13,///,//,//,265,29,0\r\n" + END_OF_DATA);
    // The line names the input file and the station, since the output itself shows no gap.
    EXPECT_EQ(result.errors, "process: \"" + input +
                                 "\": station \"72202\": a \",\" in the station number or in its "
                                 "station table position; no record written\n");
}
