// Every program of the suite answers --version and --help, and the programs that read options
// refuse an unknown one in the same words.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace {

// Starts the suite's programs through run_program, each in a scratch folder, and compares exit
// status, console text and error text with wording built from the program's name. One table of
// names and paths drives the first two tests, and its flag decides which checks a program gets.
// The last two tests name their programs directly, because they concern only those that take file
// names. The name must therefore be spelled exactly as the program prints it.
struct Program {
    std::string name;
    std::string path;
    bool reads_options;  // false: the report programs, whose command lines are fixed
};

// The table is built at the first call and shared by reference afterwards. INGEST is listed only
// in builds that define its path, so a build without it still compiles. Names go into a regular
// expression unescaped, so a name holding "." or "+" would act as a pattern there.
const std::vector<Program>& programs() {
    static const std::vector<Program> all = {
        {"KOVRA", PROGRAM_KOVRA, true},
        {"VERIFY", PROGRAM_VERIFY, true},
        {"ANALYZE", PROGRAM_ANALYZE, true},
#ifdef PROGRAM_INGEST
        {"INGEST", PROGRAM_INGEST, true},
#endif
        {"make_fonts", PROGRAM_make_fonts, true},
        {"make_geometry", PROGRAM_make_geometry, true},
        {"make_map_pictures", PROGRAM_make_map_pictures, true},
        {"make_sample_input", PROGRAM_make_sample_input, true},
        {"make_sample_reports", PROGRAM_make_sample_reports, true},
        {"make_station_table", PROGRAM_make_station_table, true},
        {"spool_to_png", PROGRAM_spool_to_png, true},
        {"process", PROGRAM_process, false},
        {"VELDRIX", PROGRAM_VELDRIX, false},
        {"RAOB", PROGRAM_RAOB, false},
    };
    return all;
}

TEST(ProgramCommandLines, EveryProgramAnswersVersionAndHelp) {
    ScratchFolder folder;
    // Empty until the first program has answered; its version and commit then become the measure
    // for the programs after it.
    std::string release;
    for (const Program& program : programs()) {
        SCOPED_TRACE(program.name);
        const ProgramRun version = run_program(program.path, {"--version"}, folder.path);
        EXPECT_EQ(version.exit_status, 0);
        EXPECT_EQ(version.errors, "");
        std::smatch parts;
        // The whole console text must match, line end included: "KOVRA 1.2.3 (commit 0a1b2c3)"
        // gives "1.2.3 (commit 0a1b2c3)" as parts[1]. The matches point into version.console, so
        // that string has to outlive parts. A mismatch ends the test, leaving later programs
        // untried.
        ASSERT_TRUE(std::regex_match(
            version.console, parts,
            std::regex(program.name + R"( (\d+\.\d+\.\d+ \(commit ([0-9a-f]{7,}|unknown)\))\n)")))
            << version.console;
        if (release.empty())
            release = parts[1];
        EXPECT_EQ(parts[1], release) << "one version for the whole suite";

        const ProgramRun help = run_program(program.path, {"--help"}, folder.path);
        EXPECT_EQ(help.exit_status, 0);
        EXPECT_EQ(help.errors, "");
        EXPECT_NE(help.console.find(program.reads_options ? "--version" : "Usage:"),
                  std::string::npos)
            << help.console;
    }
    // Checked once after all runs: answering either flag may not leave a file in the working
    // folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST(ProgramCommandLines, UnknownOptionsAndFlagsWithValuesReadTheSameEverywhere) {
    ScratchFolder folder;
    for (const Program& program : programs()) {
        if (!program.reads_options)
            continue;
        SCOPED_TRACE(program.name);
        // The refused option is quoted without its "=1", and "--version=2" stands between two
        // operands, so options must be recognised after a file name too.
        const std::pair<std::vector<std::string>, std::string> cases[] = {
            {{"--frobnicate=1", "a", "b"},
             "--frobnicate: not an option of " + program.name + " (" + program.name +
                 " --help lists them)"},
            {{"a", "--version=2", "b"}, "--version takes no value"},
        };
        for (const auto& [args, message] : cases) {
            const ProgramRun run = run_program(program.path, args, folder.path);
            EXPECT_EQ(run.exit_status, 2);
            // Only the first line is compared. Without a line feed, find gives npos and substr
            // takes the whole text.
            EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), program.name + ": " + message);
            EXPECT_EQ(run.console, "");
        }
    }
}

// After "--" a name that begins with "-" is a file, in every program that takes file names
// beside options.
TEST(ProgramCommandLines, AfterTheEndOfOptionsANameWithADashIsAFile) {
    ScratchFolder folder;
    std::vector<std::pair<std::string, std::string>> takers = {{"ANALYZE", PROGRAM_ANALYZE},
                                                               {"VERIFY", PROGRAM_VERIFY}};
#ifdef PROGRAM_INGEST
    takers.emplace_back("INGEST", PROGRAM_INGEST);
#endif
    for (const auto& [name, path] : takers) {
        SCOPED_TRACE(name);
        // Neither file exists, so the run has to fail either way; what matters is how.
        const ProgramRun run = run_program(path, {"--", "-r.50s", "-o.50R"}, folder.path);
        EXPECT_NE(run.exit_status, 0);
        // rfind with position 0 is a "starts with" test. An error that opens with "ANALYZE:
        // -r.50s: " shows the name was taken as a file; the cause after it is left open.
        EXPECT_EQ(run.errors.rfind(name + ": -r.50s: ", 0), 0u) << run.errors;
    }
}

// The report programs take "--version" for a version only where no file name can stand.
TEST(ProgramCommandLines, AReportProgramTakesVersionAsAFileNameBesideAnother) {
    ScratchFolder folder;
    folder.write("--version", "TTAA 74001 72201 99012 22456 17006=\r\n");
    const ProgramRun run = run_program(PROGRAM_RAOB, {"--version", "copy.txt", "/S"}, folder.path);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    // The copy holds the text of the file called "--version", with its closing "=" turned into
    // ";".
    EXPECT_EQ(folder.read("copy.txt"), "TTAA 74001 72201 99012 22456 17006;\r\n");
}

}  // namespace
