// KOVRA --domain hemisphere run whole from a companion made by ncgen: a wave on the heights
// moves, so every forecast map differs from the analysis; the analysis panel, the run log and
// forecast.nc name the domain; a companion of another time is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fstream>

#include "tests/support/companion_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string KOVRA = std::string(BUILD_ROOT) + "/forecast/driver/KOVRA";

// The values of a field table (its last column), line by line.
std::vector<std::string> table_values(const fs::path& csv) {
    std::ifstream in(csv);
    std::vector<std::string> values;
    for (std::string line; std::getline(in, line);) values.push_back(line.substr(line.rfind(',')));
    return values;
}

std::string line_of(const fs::path& text, int row) {
    std::ifstream in(text);
    std::string line;
    for (int k = 0; k < row && std::getline(in, line); ++k) {
    }
    return line;
}

TEST(HemisphereProgram, TheMapsShowTheModelsForecastAndTheRunNamesTheDomain) {
    ScratchFolder folder;
    ASSERT_EQ(run_program(KOVRA, {"--init", "work"}, folder.path).exit_status, 0);
    const fs::path work = folder.path / "work";
    CompanionFixture fixture;
    fixture.year = 1995, fixture.month = 10, fixture.day = 24, fixture.hour = 0;
    fixture.wave_m = 80, fixture.winds = false;
    if (!write_companion_fixture(work / "102400Z.hemisphere.nc", fixture))
        GTEST_SKIP() << "ncgen (netcdf-bin) is not installed";
    const ProgramRun run = run_program(KOVRA,
                                       {"--batch", "--domain", "hemisphere", "--export", "fields",
                                        "--year", "1995", "--snapshots", "shots"},
                                       work);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::vector<std::string> analysis =
        table_values(work / "fields" / "analysis_heights.csv");
    ASSERT_EQ(analysis.size(), 501u);
    // The wave moves: every forecast map differs from the analysis, by changes a 500 hPa map
    // can have in a day and a half.
    for (const char* map : {"12h", "24h", "36h"}) {
        const std::vector<std::string> heights =
            table_values(work / "fields" / (std::string(map) + "_heights.csv"));
        ASSERT_EQ(heights.size(), analysis.size()) << map;
        double largest = 0;
        for (size_t k = 1; k < heights.size(); ++k)
            largest = std::max(largest, std::abs(std::stod(heights[k].substr(1)) -
                                                 std::stod(analysis[k].substr(1))));
        EXPECT_GT(largest, 1.0) << map;
        EXPECT_LT(largest, 400.0) << map;
    }
    // The analysis map of the 640 x 480 screen: under the parameter block.
    EXPECT_EQ(line_of(work / "shots" / "002-key.txt", 21).substr(60), " Domain: hemisphere");
    std::ifstream notes(work / "fields" / "run_log.txt");
    const std::string log((std::istreambuf_iterator<char>(notes)), {});
    EXPECT_EQ(log.rfind("domain hemisphere\ntruncation T42\nequivalent_barotropic on\ninput ", 0),
              0u)
        << log;

    fixture.hour = 12;
    ASSERT_TRUE(write_companion_fixture(work / "102400Z.hemisphere.nc", fixture));
    const ProgramRun other =
        run_program(KOVRA, {"--batch", "--domain", "hemisphere", "--year", "1995"}, work);
    EXPECT_EQ(other.exit_status, 1);
    EXPECT_EQ(other.errors,
              "102400Z.hemisphere.nc: holds 24 October 1995 12 UTC, not 24 October 1995 00 UTC "
              "of 102400Z.50R; make it with INGEST --hemisphere SOURCE 102400Z.50R\n");
}

}  // namespace
