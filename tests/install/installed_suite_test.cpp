// The suite as `cmake --install build --prefix P` leaves it: each test installs this build
// into a fresh temporary prefix and runs the installed programs in a folder outside the tree,
// with no WORLD_STN, so that every program must find its data from its own installed place.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE = SOURCE_ROOT;

std::vector<std::string> installed_programs() {
    std::vector<std::string> names;
    std::stringstream list(INSTALLED_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    return names;
}

std::string lower_case(std::string name) {
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

class InstalledSuite : public ::testing::Test {
  protected:
    ScratchFolder prefix{"prefix"};
    ScratchFolder work{"work"};

    void SetUp() override {
        unsetenv("WORLD_STN");
        const ProgramRun installed = run_program(
            CMAKE_PROGRAM, {"--install", BUILD_ROOT, "--prefix", prefix.path.string()}, work.path);
        ASSERT_EQ(installed.exit_status, 0) << installed.console << installed.errors;
    }

    std::string program(const std::string& name) const {
        return (prefix.path / BIN_FOLDER / name).string();
    }

    // Runs an installed program in the work folder; fails the test unless it ends with 0.
    ProgramRun run(const std::string& name, const std::vector<std::string>& arguments,
                   const fs::path& folder = {}) const {
        ProgramRun done = run_program(program(name), arguments, folder.empty() ? work.path : folder,
                                      "", {}, {.seconds_allowed = 120});
        EXPECT_EQ(done.exit_status, 0) << name << ": " << done.console << done.errors;
        return done;
    }
};

}  // namespace

TEST_F(InstalledSuite, EveryProgramAndItsLowerCaseNameAnswersVersionAndHasAManualPage) {
    const fs::path pages = prefix.path / MAN_FOLDER / "man1";
    for (const std::string& name : installed_programs()) {
        for (const std::string& called : {name, lower_case(name)}) {
            const ProgramRun version = run(called, {"--version"});
            EXPECT_EQ(version.console.rfind(name + " 1.", 0), 0u)
                << called << ": " << version.console;
            const std::string page = read_bytes(pages / (called + ".1"));
            EXPECT_EQ(page.rfind(".TH " + name + " 1 ", 0), 0u) << called << ".1: " << page;
            EXPECT_NE(page.find(".SH USAGE"), std::string::npos) << called << ".1";
        }
    }
}

TEST_F(InstalledSuite, ProcessFindsItsStationTableAndAnalyzeTakesItsRecords) {
    const std::string reports = (SOURCE / "data" / "chain" / "102400Z-ttaa.txt").string();
    run("process", {reports, "records.txt", "00"});
    // The same records as the build's own program gives with the tree's table named.
    ScratchFolder expected{"expected"};
    const ProgramRun built =
        run_program(fs::path(BUILD_ROOT) / "converter" / "process", {reports, "records.txt", "00"},
                    expected.path, "", {{"WORLD_STN", (SOURCE / "data" / "world.stn").string()}});
    ASSERT_EQ(built.exit_status, 0) << built.errors;
    EXPECT_EQ(work.read("records.txt"), expected.read("records.txt"));
    EXPECT_NE(work.read("records.txt").find("70350,57.73,152.48,"), std::string::npos);

    run("ANALYZE", {"records.txt", "102400Z.50R"});
    EXPECT_TRUE(fs::is_regular_file(work.path / "102400Z.50R"));
}

TEST_F(InstalledSuite, KovraMakesAWorkingFolderRunsInItAndItsPrintoutBecomesPages) {
    run("KOVRA", {"--init", "forecast"});
    const fs::path forecast = work.path / "forecast";
    EXPECT_TRUE(fs::is_regular_file(forecast / "KOVRA.d"));
    EXPECT_TRUE(fs::is_regular_file(forecast / "102400Z.50R"));
    run("KOVRA",
        {"--headless", "--keys", "{Line:}1p", "--batch", "--export", "fields", "--year", "1995"},
        forecast);
    EXPECT_TRUE(fs::is_regular_file(forecast / "fields" / "36h_heights.csv"));
    // Written by the netCDF module, found in the installation's lib folder.
    EXPECT_TRUE(fs::is_regular_file(forecast / "fields" / "forecast.nc"));
    run("spool_to_png", {"KOVRA.PRN", "page"}, forecast);
    EXPECT_TRUE(fs::is_regular_file(forecast / "page-1.png"));
}

TEST_F(InstalledSuite, FiltersVerifyAndIngestRunFromTheInstallation) {
    const fs::path raob = SOURCE / "data" / "reports" / "sample-raob.txt";
    run("VELDRIX", {raob.string(), "veldrix.txt"});
    run("RAOB", {raob.string(), "raob.txt", "/S"});
    EXPECT_FALSE(work.read("veldrix.txt").empty());
    EXPECT_FALSE(work.read("raob.txt").empty());

    // No KOVRA.d nor BARODATA.D here: VERIFY takes the installed ones, and their fonts and
    // pictures for the error maps.
    const fs::path series = prefix.path / DATA_FOLDER / "kovra" / "verify" / "1996-01";
    run("VERIFY",
        {"--out", "scores", (series / "010500Z.50R").string(), (series / "010512Z.50R").string()});
    EXPECT_TRUE(fs::is_regular_file(work.path / "scores" / "scores.csv"));
    EXPECT_TRUE(fs::is_regular_file(work.path / "scores" / "010500Z" / "error_12h.png"));

    const std::vector<std::string> programs = installed_programs();
    if (std::find(programs.begin(), programs.end(), "INGEST") != programs.end()) {
        run("INGEST",
            {"--extend", (SOURCE / "data" / "grib" / "fh.0012_tl.press_gr.awp211.grb2").string(),
             "012412Z.50R"});
        EXPECT_TRUE(fs::is_regular_file(work.path / "012412Z.50R"));
    }
}
