/*
 * Checks how data is looked up from a program's own path: first the share folder beside its bin
 * folder, then the sources named by the CMakeCache.txt of the build tree around it, and for the
 * station table last a configured place. The tests lay out small trees in a scratch folder and
 * never create the programs themselves, so only their paths count.
 */
#include "installed_data/installed_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

void make_file(const fs::path& file, const std::string& bytes = "x") {
    fs::create_directories(file.parent_path());
    write_bytes(file, bytes);
}

}  // namespace

TEST(InstalledData, TheInstallationBesideTheProgramComesFirstThenTheBuildTreesSources) {
    ScratchFolder temp;
    const fs::path sources = temp.path / "sources";
    make_file(sources / "data" / "KOVRA.d");
    make_file(sources / "data" / "world.stn");
    const fs::path tree = temp.path / "tree";
    make_file(tree / "CMakeCache.txt",
              "X:BOOL=ON\nCMAKE_HOME_DIRECTORY:INTERNAL=" + sources.string() + "\nY:BOOL=OFF\n");
    // An installation inside the build tree, with the KOVRA data only.
    const fs::path installed = tree / "prefix";
    make_file(installed / "share" / "kovra" / "KOVRA.d");
    // The world folder exists but holds no world.stn, so the table must come from the sources
    // while the KOVRA data still comes from this installation.
    make_file(installed / "share" / "world" / "no-table-here");
    const struct {
        fs::path program;
        fs::path kovra;
        fs::path table;
    } cases[] = {
        {installed / "bin" / "KOVRA", installed / "share" / "kovra",
         sources / "data" / "world.stn"},
        {tree / "forecast" / "driver" / "KOVRA", sources / "data", sources / "data" / "world.stn"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_installed_data(c.program), c.kovra) << c.program;
        EXPECT_EQ(find_station_table(c.program), c.table) << c.program;
    }
}

TEST(InstalledData, WithoutAnyPlaceTheTableIsTheConfiguredOneAndKovrasDataNone) {
    ScratchFolder temp;
    const fs::path program = temp.path / "bin" / "process";
    // A kovra folder without KOVRA.d must not count as found.
    make_file(temp.path / "share" / "kovra" / "not-the-settings");
    const fs::path table = find_station_table(program);
    EXPECT_EQ(table.filename(), "world.stn");
    EXPECT_EQ(table.parent_path().filename(), "world");
    EXPECT_NE(table.parent_path().parent_path(), temp.path / "share");
    // The configured place may really be installed on the machine that runs the test, so an empty
    // answer is required only where its file is absent.
    if (!fs::exists(table)) {
        EXPECT_TRUE(find_data_folder(program, "world", "world.stn").empty());
    }
    if (!fs::exists(table.parent_path().parent_path() / "kovra" / "KOVRA.d")) {
        EXPECT_TRUE(find_installed_data(program).empty());
    }
}
