/*
 * Checks how the driver gets ready to run: copying the bundled files into a working folder,
 * finding those files from the program's path, and taking the driver's own options off the command
 * line. The copying tests build a small data folder inside a ScratchFolder and then look at what
 * is on disk. The option tests pass a vector that is shortened in place, and check both the
 * options filled in and the arguments left behind.
 */
#include "forecast/driver/working_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "command_line/usage_messages.h"
#include "forecast/driver/program.h"
#include "forecast/services/service_error.h"
#include "installed_data/installed_data.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

TEST(WorkingFolder, CopiesTheWorkingFilesAndSamplesOnly) {
    ScratchFolder temp;
    const fs::path data = temp.path / "data";
    fs::create_directories(data);
    // Ten of these thirteen names belong in the copy; CMakeLists.txt, world.stn and README.md do
    // not, hence the count of 10 below.
    for (const char* name :
         {"KOVRA.d", "file2", "BARODATA.D", "letter.d", "num.d", "map4.vga", "map.CGA", "map.EGA",
          "map.vga", "102400Z.50R", "CMakeLists.txt", "world.stn", "README.md"}) {
        std::ofstream(data / name) << name;
    }
    // Neither work nor work/a exists yet, so the call has to make both levels.
    const std::vector<std::string> copied = make_working_folder(data, temp.path / "work" / "a");
    EXPECT_EQ(copied.size(), 10u);
    EXPECT_TRUE(fs::exists(temp.path / "work" / "a" / "102400Z.50R"));
    EXPECT_TRUE(fs::exists(temp.path / "work" / "a" / "map.EGA"));
    EXPECT_FALSE(fs::exists(temp.path / "work" / "a" / "CMakeLists.txt"));
    EXPECT_FALSE(fs::exists(temp.path / "work" / "a" / "world.stn"));
}

TEST(WorkingFolder, RefusesToReplaceAFileOfAnyCaseAndCopiesNothing) {
    ScratchFolder temp;
    const fs::path data = temp.path / "data";
    fs::create_directories(data);
    std::ofstream(data / "KOVRA.d") << "new";
    std::ofstream(data / "file2") << "new";
    const fs::path work = temp.path / "work";
    fs::create_directories(work);
    // Where the file system tells case apart, a plain look for file2 would miss this file. The
    // message still gives the name that was to be written.
    std::ofstream(work / "FILE2") << "mine";
    expect_error<ServiceError>(
        [&] { make_working_folder(data, work); },
        "--init: " + (work / "file2").string() + " already exists; nothing was copied");
    // KOVRA.d has no clash of its own, so its absence shows that one clash holds back the whole
    // set.
    EXPECT_FALSE(fs::exists(work / "KOVRA.d"));
    EXPECT_EQ(temp.read("work/FILE2"), "mine");
}

TEST(WorkingFolder, FindsTheDataOfTheSourceTreeFromTheBuildTree) {
    const fs::path data =
        find_installed_data(fs::path(BUILD_ROOT) / "forecast" / "driver" / "KOVRA");
    EXPECT_EQ(fs::weakly_canonical(data), fs::weakly_canonical(fs::path(SOURCE_ROOT) / "data"));
}

TEST(DriverOptions, TakesItsOwnOptionsAndLeavesTheRest) {
    std::vector<std::string> args = {"--headless", "--init",       "w", "--keys",
                                     "x",          "--export=out", "-h"};
    DriverOptions options;
    take_driver_options(args, options);
    EXPECT_EQ(options.init_folder, "w");
    EXPECT_EQ(options.export_folder, "out");
    EXPECT_TRUE(options.help);
    EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--keys", "x"}));

    std::vector<std::string> with_year = {"--year", "1995"};
    take_driver_options(with_year, options);
    EXPECT_EQ(options.year, 1995);
    // Too short, a leading zero, too long, a trailing letter, and a sign that makes up the four
    // characters: a check of length or of numeric value alone would let some of these through.
    for (const char* year : {"95", "0995", "19950", "1995x", "-995", ""}) {
        std::vector<std::string> bad = {std::string("--year=") + year};
        DriverOptions none;
        try {
            take_driver_options(bad, none);
            ADD_FAILURE() << year << " taken";
        } catch (const UsageError& refused) {
            const std::string expected =
                *year ? std::string("--year ") + year + ": it takes a year of four digits, as 1995"
                      : "needs a value (";
            EXPECT_NE(std::string(refused.what()).find(expected), std::string::npos)
                << refused.what();
        }
    }

    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--init"}, std::vector<std::string>{"--export="}}) {
        DriverOptions none;
        try {
            take_driver_options(bad, none);
            ADD_FAILURE() << bad.front() << " taken";
        } catch (const UsageError& refused) {
            EXPECT_NE(std::string(refused.what()).find("needs a value ("), std::string::npos)
                << refused.what();
        }
    }
}
