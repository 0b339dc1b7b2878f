// Whole runs of `process`: the usage screen, the missing input, whole files with their exact
// console text and output bytes, and every way a file can fail.
#include "converter_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace converter_test;

namespace {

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
const std::string EXPECTED = std::string(SOURCE_ROOT) + "/tests/converter/expected/";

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
const std::string KEY_WEST_RECORD = "72201,24.55,081.78,13,583,-11,-26,265,29,0\r\n";

}  // namespace

TEST(ConverterProcessRun, UsageWhenTheOutputIsNotNamed) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_file(input, TWO_REPORTS);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {input}, {input, ""}, {"", ""}}) {
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.console, USAGE);
        EXPECT_EQ(result.errors, "");
    }
    EXPECT_EQ(entries(folder), 1u);
}

TEST(ConverterProcessRun, MissingInputIsReportedWithStatusZero) {
    ScratchFolder folder;
    const std::string output = folder.file("out.txt");
    for (const std::string& input :
         {folder.file("absent.txt"), std::string(), folder.file("absent/in.txt")}) {
        const RunResult result = run({input, output});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.console, crlf({"The input file \"" + input + "\" does not exist!", " "}));
        EXPECT_EQ(result.errors, "");
    }
    EXPECT_EQ(entries(folder), 0u);
}

TEST(ConverterProcessRun, SampleFileGivesTheExpectedBytes) {
    ScratchFolder folder;
    const struct {
        const char* window;
        const char* expected;
    } runs[] = {{"12", "sample-ttaa-12"}, {"", "sample-ttaa-all"}, {"012", "sample-ttaa-all"}};
    for (const auto& r : runs) {
        const std::string output = folder.file(std::string("out") + r.window + ".txt");
        std::vector<std::string> arguments{SAMPLE, output};
        if (*r.window != '\0') {
            arguments.push_back(r.window);
        }
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 0) << r.window;
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(result.console, read_file(EXPECTED + "sample-ttaa-console.txt")) << r.window;
        EXPECT_EQ(read_file(output), read_file(EXPECTED + r.expected + ".txt")) << r.window;
    }
}

TEST(ConverterProcessRun, HourWindowZeroAndDoubleZeroAgree) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_file(input, TWO_REPORTS);
    for (const char* window : {"0", "00"}) {
        const RunResult result = run({input, folder.file("out.txt"), window});
        EXPECT_EQ(result.console,
                  BANNER + crlf({"Processing station 72201...", "Processing station 72999..."}) +
                      CLOSING);
        EXPECT_EQ(read_file(folder.file("out.txt")), KEY_WEST_RECORD + END_OF_DATA);
    }
    // With "12" both reports are announced and neither is written; the second is still found.
    const RunResult twelve = run({input, folder.file("out.txt"), "12"});
    EXPECT_NE(twelve.console.find("Processing station 72999..."), std::string::npos);
    EXPECT_EQ(read_file(folder.file("out.txt")), END_OF_DATA);
}

TEST(ConverterProcessRun, EdgesOfTheInput) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    const std::string output = folder.file("out.txt");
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
        write_file(input, c.input);
        const RunResult result = run({input, output});
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(read_file(output), c.output + END_OF_DATA) << c.name;
    }
}

TEST(ConverterProcessRun, OutputNamingTheInputIsRefused) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_file(input, TWO_REPORTS);
    std::filesystem::create_symlink(input, folder.file("link.txt"));
    std::filesystem::create_hard_link(input, folder.file("hard.txt"));
    for (const std::string& output :
         {input, folder.file("link.txt"), folder.file("hard.txt"), folder.file("./in.txt")}) {
        const RunResult result = run({input, output});
        EXPECT_EQ(result.status, EXIT_FILE_FAILURE) << output;
        EXPECT_EQ(result.console, "") << output;
        EXPECT_EQ(result.errors, "process: the output file \"" + output +
                                     "\" is the input file \"" + input +
                                     "\"; writing it would destroy the input\n");
        EXPECT_EQ(read_file(input), TWO_REPORTS);
    }
}

TEST(ConverterProcessRun, OutputNamingTheStationTableIsRefused) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_file(input, TWO_REPORTS);
    const std::string table = folder.file("world.stn");
    const std::string stations = read_file(TABLE);
    write_file(table, stations);
    std::filesystem::create_symlink(table, folder.file("link.stn"));
    for (const std::string& output : {table, folder.file("link.stn")}) {
        const RunResult result = run({input, output}, table);
        EXPECT_EQ(result.status, EXIT_FILE_FAILURE) << output;
        EXPECT_EQ(result.console, "") << output;
        EXPECT_EQ(result.errors, "process: the output file \"" + output +
                                     "\" is the station table \"" + table +
                                     "\"; writing it would destroy the table\n");
        EXPECT_EQ(read_file(table), stations);
    }
}

TEST(ConverterProcessRun, FileFailuresNameTheFileAndTheCause) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_file(input, TWO_REPORTS);
    const std::string output = folder.file("out.txt");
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
         "cannot create the output file \"" + folder.path.string() + "\": Is a directory",
         true},
        {"disk full",
         {input, "/dev/full"},
         TABLE,
         "cannot write the output file \"/dev/full\": No space left on device",
         true},
    };
    for (const auto& c : cases) {
        const RunResult result = run(c.arguments, c.table);
        EXPECT_EQ(result.status, EXIT_FILE_FAILURE) << c.name;
        EXPECT_EQ(result.errors, "process: " + c.message + "\n") << c.name;
        EXPECT_EQ(result.console.starts_with(BANNER), c.banner) << c.name;
        EXPECT_EQ(result.console.find("New file processed!"), std::string::npos) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(ConverterProcessRun, ProgramTakesItsTableFromTheEnvironment) {
    ScratchFolder folder;
    const std::string input = folder.file("in.txt");
    write_file(input, TWO_REPORTS);
    const std::string table = folder.file("my.stn");
    write_file(table, crlf({"     72999 1000N 02000E    0"}));
    const std::string console = folder.file("console.txt");
    const std::string command = "cd " + quoted(folder.path.string()) +
                                " && WORLD_STN=" + quoted(table) + " " + quoted(PROCESS_PROGRAM) +
                                " in.txt out.txt > console.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(folder.file("out.txt")),
              "72999,10.00,-020.00,0,583,-11,-26,265,29,0\r\n" + END_OF_DATA);
    EXPECT_EQ(
        read_file(console),
        BANNER + crlf({"Processing station 72201...", "Processing station 72999..."}) + CLOSING);

    const std::string failing = "WORLD_STN=" + quoted(folder.file("none.stn")) + " " +
                                quoted(PROCESS_PROGRAM) + " " + quoted(input) + " " +
                                quoted(folder.file("out2.txt")) + " 2> " + quoted(console);
    const int status = std::system(failing.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_FILE_FAILURE);
    EXPECT_EQ(read_file(console), "process: cannot open the station table \"" +
                                      folder.file("none.stn") + "\": No such file or directory\n");
    const std::string usage = quoted(PROCESS_PROGRAM) + " > " + quoted(console);
    EXPECT_EQ(std::system(usage.c_str()), 0);
    EXPECT_EQ(read_file(console), USAGE);
}
