// The program KOVRA from its command line: help, working folders, headless batch runs with
// snapshots and the export, bad arguments, and one run in a window on a private X server.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string KOVRA = std::string(BUILD_ROOT) + "/forecast/driver/KOVRA";

struct Outcome {
    int status = -1;
    std::string output;  // standard output and standard error
};

// Runs KOVRA in folder with standard input empty; output is its standard output followed by
// its standard error.
Outcome run_in(const fs::path& folder, const std::vector<std::string>& arguments,
               const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    const ProgramRun run = run_program(KOVRA, arguments, folder, "", environment);
    return {run.exit_status, run.console + run.errors};
}

size_t lines_in(const fs::path& file) {
    std::ifstream in(file);
    size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        ++count;
    }
    return count;
}

}  // namespace

TEST(Program, HelpListsTheFrontEndOptionsAndItsOwn) {
    ScratchFolder folder;
    const Outcome help = run_in(folder.path, {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--headless", "--window", "--keys", "--batch", "--snapshots", "--printer", "--init DIR",
          "--export DIR", "--scheme classic|modern", "--forcing", "--boundary-zone N", "--beta",
          "--corner-rule", "--smoothing", "--time-filter"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    const Outcome bad = run_in(folder.path, {"--frobnicate"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("KOVRA: "), std::string::npos) << bad.output;
    EXPECT_EQ(std::count(bad.output.begin(), bad.output.end(), '\n'), 1) << bad.output;
    const Outcome bad_scheme = run_in(folder.path, {"--scheme", "fancy"});
    EXPECT_EQ(bad_scheme.status, 2);
    EXPECT_EQ(bad_scheme.output, "KOVRA: --scheme fancy: it takes classic or modern\n");
}

TEST(Program, TheExportRecordsTheSchemeAndTheRunsWarnings) {
    ScratchFolder folder;
    ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
    const fs::path work = folder.path / "work";
    const Outcome run = run_in(work, {"--batch", "--export", "fields", "--year", "1995", "--scheme",
                                      "modern", "--time-filter", "williams"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream notes(work / "fields" / "run_log.txt");
    std::string first, rest;
    std::getline(notes, first);
    EXPECT_EQ(first, "scheme modern, --time-filter williams");
    std::getline(notes, rest, '\0');
    EXPECT_EQ(rest,
              "forcing everywhere\nboundary-zone 3\nbeta on\ncorner-rule linear\n"
              "smoothing interior\ntime-filter williams\nhyperdiffusion off\n"
              "jacobian second\nsub-steps off\nrelative-vorticity flux-form\n"
              "helmholtz local-f\noutflow fixed\nzone-where all\nequivalent-barotropic off\n"
              "input 102400Z.50R\nvalid 0 h 24/00Z\nvalid 12 h 24/12Z\nvalid 24 h 25/00Z\n"
              "valid 36 h 25/12Z\nunits heights dam, height changes m, vorticity 1e-5 s-1\n");
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;

    // The classic run of the sample warns of its odd/even oscillation, and says so in the log.
    const Outcome classic = run_in(work, {"--batch", "--export", "classic"});
    ASSERT_EQ(classic.status, 0) << classic.output;
    std::ifstream classic_notes(work / "classic" / "run_log.txt");
    std::string all((std::istreambuf_iterator<char>(classic_notes)), {});
    EXPECT_EQ(all.rfind("scheme classic\nforcing core\n", 0), 0u) << all;
    EXPECT_NE(all.find("\nwarning computational mode: "), std::string::npos) << all;
    EXPECT_NE(classic.output.find("KOVRA: warning: computational mode: "), std::string::npos);
}

TEST(Program, RunsAWholeForecastInAFolderMadeWithInit) {
    ScratchFolder folder;
    const Outcome made = run_in(folder.path, {"--init", "work"});
    ASSERT_EQ(made.status, 0) << made.output;
    const Outcome again = run_in(folder.path, {"--init", "work"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("already exists; nothing was copied"), std::string::npos);

    const fs::path work = folder.path / "work";
    const Outcome run = run_in(work, {"--batch", "--snapshots", "snaps", "--export", "fields"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(work / "snaps" / "001-answer.png"));
    EXPECT_TRUE(fs::exists(work / "snaps" / "010-end.png"));
    for (const char* name :
         {"analysis_heights", "analysis_vorticity", "12h_heights", "12h_vorticity", "24h_heights",
          "24h_vorticity", "36h_heights", "36h_vorticity", "height_change_initial",
          "height_change_00-12", "height_change_12-24", "height_change_24-36"}) {
        EXPECT_EQ(lines_in(work / "fields" / (std::string(name) + ".csv")), 1u + 25 * 20) << name;
    }
    // The analysis heights are the input's first height block in decametres, at the grid
    // point's map position and on the model's projection.
    std::ifstream input(work / "102400Z.50R", std::ios::binary);
    float first_height_m = 0;
    input.read(reinterpret_cast<char*>(&first_height_m), 4);
    std::ifstream table(work / "fields" / "analysis_heights.csv");
    std::string heading, first;
    std::getline(table, heading);
    std::getline(table, first);
    EXPECT_EQ(heading, "i,j,x,y,latitude,longitude,height_dam");
    EXPECT_EQ(first.substr(0, 4), "1,1,");
    EXPECT_NEAR(std::stof(first.substr(first.rfind(',') + 1)), first_height_m / 10, 1e-3);
    // One line a time step: 36 steps of an hour, smoothed on every third pass.
    EXPECT_EQ(lines_in(work / "fields" / "run_log.csv"), 1u + 36);
    std::ifstream log(work / "fields" / "run_log.csv");
    std::string entry;
    std::getline(log, entry);
    EXPECT_EQ(entry, "step,forecast_hour,sweeps,smoothed");
    for (int step = 1; std::getline(log, entry); ++step) {
        const std::string start = std::to_string(step) + "," + std::to_string(step) + ",";
        EXPECT_EQ(entry.substr(0, start.size()), start);
        EXPECT_EQ(entry.back(), step % 3 == 0 ? '1' : '0') << entry;
    }
}

TEST(Program, AMissingSettingsFileSaysHowToMakeAWorkingFolder) {
    ScratchFolder folder;
    const Outcome run = run_in(folder.path, {"--batch"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("file2 not found in the current folder: run 'KOVRA --init DIR'"),
              std::string::npos)
        << run.output;
}

TEST(Program, AKeyScriptFifoWithNoWriterIsRefusedNotWaitedOn) {
    // Killed after 10 s, should the run wait for a writer.
    ScratchFolder folder;
    ASSERT_EQ(mkfifo(folder.file("keys").c_str(), 0600), 0);
    const ProgramRun run = run_program(KOVRA, {"--headless", "--keys", "@keys"}, folder.path, "",
                                       {}, {.seconds_allowed = 10});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors,
              "KOVRA: --keys: keys: cannot read the key script (it is a FIFO with no writer)\n");
}

TEST(Program, RunsInAWindowDrivenByKeys) {
    ScratchFolder folder;
    ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
    const std::string command = "sh '" + std::string(SOURCE_ROOT) +
                                "/tests/driver/window_run.sh' '" + KOVRA + "' '" +
                                (folder.path / "work").string() + "'";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (status == 77) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(folder.read("work/file2"), "\"102400Z.50R\",0\r\n");
}

TEST(Program, InAWindowAClickOnAMenuButtonDoesWhatItsKeyDoes) {
    // Print, then Cont at every other menu, clicks beside the buttons at each; then End.
    for (const std::string mode : {"click", "click-end"}) {
        SCOPED_TRACE(mode);
        ScratchFolder folder;
        ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
        const std::string command = "sh '" + std::string(SOURCE_ROOT) +
                                    "/tests/driver/window_run.sh' '" + KOVRA + "' '" +
                                    (folder.path / "work").string() + "' " + mode;
        const int raw = std::system(command.c_str());
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        if (status == 77) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(std::filesystem::exists(folder.path / "work/KOVRA.PRN"), mode == "click");
    }
}

TEST(Program, InAWindowAnErrorStaysOnTheScreenUntilAKey) {
    ScratchFolder folder;
    ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
    std::filesystem::remove(folder.path / "work/map.vga");
    const std::string command = "sh '" + std::string(SOURCE_ROOT) +
                                "/tests/driver/window_run.sh' '" + KOVRA + "' '" +
                                (folder.path / "work").string() + "' error";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (status == 77) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(folder.read("work/kovra.log").find("cannot load the map picture map.vga"),
              std::string::npos);
}

// Nor the netCDF module and its library, which only a forecast.nc or a hemispheric companion
// asks for.
TEST(Program, HeadlessRunsNeverLoadTheWindowModule) {
    ScratchFolder folder;
    ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
    // The loader's trace names every shared object the run opens; a display is named, so only
    // the choice of the front end keeps SDL2 out.
    const Outcome traced = run_in(folder.path / "work", {"--headless", "--batch"},
                                  {{"DISPLAY", ":9"}, {"LD_DEBUG", "files"}});
    ASSERT_EQ(traced.status, 0);
    const std::string opened = traced.output;
    EXPECT_NE(opened.find("libstdc++"), std::string::npos) << "the trace shows no shared objects";
    EXPECT_EQ(opened.find("SDL"), std::string::npos);
    EXPECT_EQ(opened.find("kovra_window"), std::string::npos);
    EXPECT_EQ(opened.find("netcdf"), std::string::npos);
}

TEST(Program, AWindowWithoutItsModuleIsRefusedInOneLine) {
    ScratchFolder folder;
    // A copy of the program alone, with no window module beside it.
    fs::copy_file(KOVRA, folder.path / "KOVRA");
    const ProgramRun run = run_program((folder.path / "KOVRA").string(), {"--window"}, folder.path,
                                       "", {{"DISPLAY", ":9"}});
    EXPECT_EQ(run.exit_status, 2);
    const std::string output = run.console + run.errors;
    EXPECT_EQ(
        output.rfind("KOVRA: --window: the window module kovra_window.so is not installed", 0), 0u)
        << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

TEST(Program, KovrasOwnFilesAreNoPrinter) {
    ScratchFolder folder;
    ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
    const fs::path work = folder.path / "work";
    fs::create_symlink("KOVRA.d", work / "settings-link");
    const std::string settings = read_bytes(work / "KOVRA.d");
    const std::string handover = read_bytes(work / "file2");
    for (const std::string printer :
         {"KOVRA.d", "kovra.D", "file2", "FILE2", "BARODATA.D", "num.d", "map.vga", "102400Z.50R",
          "new.50r", "settings-link", "./KOVRA.d"}) {
        const Outcome run = run_in(work, {"--batch", "--printer", printer});
        EXPECT_EQ(run.status, 1) << printer;
        EXPECT_NE(run.output.find("cannot print to " + printer + ": that is "), std::string::npos)
            << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    EXPECT_EQ(read_bytes(work / "KOVRA.d"), settings);
    EXPECT_EQ(read_bytes(work / "file2"), handover);
    EXPECT_FALSE(fs::exists(work / "new.50r"));
    // The default spool file through a link to a file KOVRA reads.
    fs::create_symlink("BARODATA.D", work / "KOVRA.PRN");
    const Outcome linked = run_in(work, {"--batch"});
    EXPECT_EQ(linked.status, 1);
    EXPECT_NE(linked.output.find("that is BARODATA.D"), std::string::npos) << linked.output;
}

TEST(Program, AHandOverThatCannotBeWrittenIsLeftWhole) {
    ScratchFolder folder;
    ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
    const fs::path work = folder.path / "work";
    // A file-size limit of one block stops the write of a long hand-over line part-way.
    const std::string handover = "\"" + std::string(3000, 'a') + ".50R\",1\r\n";
    std::ofstream(work / "file2", std::ios::binary) << handover;
    const auto before = std::distance(fs::directory_iterator(work), fs::directory_iterator());
    const ProgramRun run = run_program(KOVRA, {"--batch"}, work, "", {}, {.file_size_limit = 512});
    EXPECT_EQ(run.exit_status, 1);
    const std::string output = run.console + run.errors;
    EXPECT_EQ(output.rfind("FILE2: cannot write the output file", 0), 0u) << output;
    EXPECT_NE(output.find("the hand-over is as it was"), std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(folder.read("work/file2"), handover);
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), before)
        << "the temporary file is gone";
}

TEST(Program, APrintoutThatCannotBeWrittenWholeLeavesTheSpoolAsItWas) {
    ScratchFolder folder;
    ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
    const fs::path work = folder.path / "work";
    const std::vector<std::string> print = {"--keys", "{Line:}1p", "--batch"};
    ASSERT_EQ(run_in(work, print).status, 0);
    const std::string printouts = read_bytes(work / "KOVRA.PRN");
    ASSERT_GT(printouts.size(), 40000u);
    const struct {
        const char* what;
        std::string spool;  // KOVRA.PRN before the run
        unsigned long file_size_limit;
        std::vector<std::string> printer;  // options beside the key script
        const char* says;
    } cases[] = {
        {"a file-size limit inside the first printout",
         "",
         20 * 1024,
         {},
         "spool file KOVRA.PRN: File too large; the printout is not kept"},
        {"a file-size limit past the printouts already there",
         printouts,
         printouts.size() + 20000,
         {"--printer", "KOVRA.PRN"},
         "spool file KOVRA.PRN: File too large; the printout is not kept"},
        {"a full printer device",
         printouts,
         0,
         {"--printer", "/dev/full"},
         "printer device /dev/full: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(work / "KOVRA.PRN", std::ios::binary) << c.spool;
        std::vector<std::string> arguments = print;
        arguments.insert(arguments.end(), c.printer.begin(), c.printer.end());
        const ProgramRun run =
            run_program(KOVRA, arguments, work, "", {}, {.file_size_limit = c.file_size_limit});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_TRUE(read_bytes(work / "KOVRA.PRN") == c.spool)
            << read_bytes(work / "KOVRA.PRN").size() << " bytes, not " << c.spool.size();
    }
}

TEST(Program, ExportsAndSnapshotsAreWrittenWholeOrNotAtAll) {
    ScratchFolder folder;
    ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
    const fs::path work = folder.path / "work";
    // A FIFO among the export's tables is refused by name, never opened (that would wait for
    // a reader for ever).
    fs::create_directory(work / "fields");
    ASSERT_EQ(mkfifo((work / "fields" / "analysis_heights.csv").c_str(), 0600), 0);
    const Outcome fifo = run_in(work, {"--batch", "--export", "fields"});
    EXPECT_EQ(fifo.status, 1);
    EXPECT_NE(fifo.output.find("--export: cannot write fields/analysis_heights.csv: it is a FIFO, "
                               "not a regular file"),
              std::string::npos)
        << fifo.output;
    EXPECT_TRUE(fs::is_fifo(work / "fields" / "analysis_heights.csv"));
    // A snapshot named by a link goes to the link's target; the link stays.
    fs::create_directory(work / "snaps");
    fs::create_symlink("../kept.png", work / "snaps" / "001-answer.png");
    const Outcome linked = run_in(work, {"--batch", "--snapshots", "snaps"});
    EXPECT_EQ(linked.status, 0) << linked.output;
    EXPECT_TRUE(fs::is_symlink(work / "snaps" / "001-answer.png"));
    EXPECT_EQ(read_bytes(work / "kept.png").substr(1, 3), "PNG");
    // A folder in a snapshot's place is named as one.
    fs::create_directories(work / "folders" / "001-answer.png");
    const Outcome blocked = run_in(work, {"--batch", "--snapshots", "folders"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(
        blocked.output.find("folders/001-answer.png: cannot create the file (it is a folder)"),
        std::string::npos)
        << blocked.output;
    // A picture that cannot be written whole (deflated and written while the run goes on) stops
    // the run with its file named, and leaves no part of itself.
    const ProgramRun limited = run_program(KOVRA, {"--batch", "--snapshots", "limited"}, work, "",
                                           {}, {.file_size_limit = 8192});
    EXPECT_EQ(limited.exit_status, 1);
    EXPECT_NE(limited.errors.find("snapshot: limited/002-key.png: cannot write the PNG file (File "
                                  "too large)"),
              std::string::npos)
        << limited.errors;
    for (const auto& entry : fs::directory_iterator(work / "limited")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".partial"), std::string::npos) << name;
        if (entry.path().extension() == ".png") {
            EXPECT_EQ(read_bytes(entry.path()).substr(1, 3), "PNG") << name;
        }
    }
    EXPECT_TRUE(fs::exists(work / "limited" / "001-answer.png"));
    EXPECT_FALSE(fs::exists(work / "limited" / "002-key.png"));
}

TEST(Program, AConsoleReaderThatGoesAwayEndsNothingHalfWay) {
    ScratchFolder folder;
    ASSERT_EQ(run_in(folder.path, {"--init", "work"}).status, 0);
    const fs::path work = folder.path / "work";
    const ProgramRun help =
        run_program(KOVRA, {"--help"}, work, "", {}, {.console_reader_gone = true});
    EXPECT_EQ(help.exit_status, 0);
    const ProgramRun run = run_program(KOVRA, {"--batch", "--export", "fields"}, work, "", {},
                                       {.console_reader_gone = true});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(lines_in(work / "fields" / "run_log.csv"), 1u + 36);
}
