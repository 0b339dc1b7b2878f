// The whole chain on reports made from a known analysis: TTAA reports written at the real
// North American stations from the Eta analysis, decoded by the converter, analysed back onto
// the model grid; the result must come close to the Eta heights carried straight to the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "analysis/analysis_run.h"
#include "model_grid/eta_analysis.h"
#include "tests/analysis/analysis_test_support.h"
#include "tests/support/bulletin_text.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tools/make_sample_reports/sample_reports.h"

namespace {

namespace fs = std::filesystem;

const std::string ETA_TEXT =
    std::string(SOURCE_ROOT) + "/tools/data_sources/analyses/eta_1995102400_grid6_500hpa.txt";
const std::string STATION_TABLE = std::string(SOURCE_ROOT) + "/data/world.stn";

TEST(AnalysisSampleReports, GroupsAreEncodedAsTheCodeHasThem) {
    struct Case {
        double value_a, value_b;
        std::string temperature;
    } temperatures[] = {
        {-32.7, 3.5, "32735"},  // odd tenths: below zero
        {-5.0, 0.4, "05104"},   // -5.0 has no odd tenths digit: written -5.1
        {12.4, 12.0, "12462"},  // above 5 degrees the depression is 50 + whole degrees
        {0.0, 6.0, "00056"},
    };
    for (const Case& c : temperatures) {
        EXPECT_EQ(temperature_group(c.value_a, c.value_b), c.temperature);
    }
    EXPECT_EQ(wind_group(271, 115), "27115");  // hundreds of knots in the direction's units
    EXPECT_EQ(wind_group(268, 15), "27015");
    EXPECT_EQ(wind_group(359, 40), "36040");
    EXPECT_EQ(wind_group(90, 0.2), "00000");
}

TEST(AnalysisSampleReports, WindsBlowAlongTheHeightContours) {
    EtaAnalysis eta = read_eta_analysis(ETA_TEXT);
    // Around the closed low over the Midwest the geostrophic wind is south-westerly on its
    // south side and north-westerly on its back over the Rockies.
    struct Case {
        TableStation station;
        double from, to;  // the wind direction's expected range, degrees
    } cases[] = {
        {{"72240", 30.12, -93.22, 5}, 200, 270},      // Lake Charles
        {{"72469", 39.77, -104.87, 1611}, 290, 350},  // Denver
    };
    for (const Case& c : cases) {
        LevelValues v = values_at_500(eta, c.station);
        EXPECT_GT(v.wind_speed_knots, 10) << c.station.number;
        EXPECT_GT(v.wind_direction, c.from) << c.station.number;
        EXPECT_LT(v.wind_direction, c.to) << c.station.number;
    }
}

TEST(AnalysisChain, ReportsMadeFromTheEtaAnalysisAreAnalysedBackCloseToIt) {
    if (!fs::exists(STATION_TABLE) || !fs::exists(ETA_TEXT)) {
        GTEST_SKIP() << "bundled data missing";
    }
    ScratchFolder scratch("chain");
    const std::filesystem::path& folder = scratch.path;
    EtaAnalysis eta = read_eta_analysis(ETA_TEXT);
    {
        std::ofstream out(folder / "reports.txt", std::ios::binary);
        for (const TableStation& station : read_station_table(STATION_TABLE)) {
            if (is_north_american_station_on_grid(station)) {
                for (const std::string& line :
                     ttaa_report(station, values_at_500(eta, station), 24, 0)) {
                    out << line << "\r\n";
                }
            }
        }
    }
    const ProgramRun process = run_program(std::string(BUILD_ROOT) + "/converter/process",
                                           {"reports.txt", "records.txt", "00"}, folder, "",
                                           {{"WORLD_STN", STATION_TABLE}});
    ASSERT_EQ(process.exit_status, 0) << process.errors;

    std::ostringstream out, err;
    ASSERT_EQ(run_analyze({(folder / "records.txt").string(), (folder / "102400Z.50R").string()},
                          out, err),
              0)
        << err.str();
    EXPECT_NE(out.str().find("rejected 0"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "") << "the whole North American network warns of no data void";

    // Compare with the Eta heights carried straight to the grid, over the data-rich part.
    std::ifstream in(folder / "102400Z.50R", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 16100u);
    ModelInput direct = input_from_eta(eta);
    double sum = 0;
    int points = 0;
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            grid_projection::LatLon at = grid_projection::grid_to_latlon({double(i), double(j)});
            if (at.lat_deg < 30 || at.lat_deg > 52 || at.lon_deg < -122 || at.lon_deg > -75) {
                continue;
            }
            float analysed = 0;
            std::memcpy(&analysed, bytes.data() + (j - 1) * 100 + (i - 1) * 4, 4);
            double error = analysed - direct.height_analysis(i, j);
            sum += error * error;
            ++points;
        }
    }
    ASSERT_GT(points, 60);
    EXPECT_LT(std::sqrt(sum / points), 20.0) << "RMS over " << points << " points";
}

}  // namespace

namespace {

// Lines of a CSV file, without the heading.
std::vector<std::vector<std::string>> csv_rows(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream fields_in(line);
        std::string field;
        while (std::getline(fields_in, field, ',')) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

TEST(AnalysisChain, RealBulletinsGiveAForecastThatRunsTo36Hours) {
    const fs::path bulletins = fs::path(SOURCE_ROOT) / "../shared/data/temp/skewt_Current.rawins";
    if (!fs::exists(bulletins)) {
        GTEST_SKIP() << "the shared bulletins are not here";
    }
    ScratchFolder scratch("real-chain");
    const std::filesystem::path& folder = scratch.path;
    {
        std::ifstream in(bulletins, std::ios::binary);
        std::ofstream(folder / "current.txt", std::ios::binary)
            << with_crlf({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    const std::string build(BUILD_ROOT);
    const ProgramRun process =
        run_program(build + "/converter/process", {"current.txt", "records.txt", "00"}, folder, "",
                    {{"WORLD_STN", STATION_TABLE}});
    ASSERT_EQ(process.exit_status, 0) << process.errors;
    ASSERT_EQ(run_program(build + "/forecast/driver/KOVRA", {"--init", "work"}, folder).exit_status,
              0);
    const ProgramRun analyze =
        run_program(build + "/analysis/ANALYZE", {"records.txt", "work/020600Z.50R"}, folder);
    ASSERT_EQ(analyze.exit_status, 0) << analyze.errors;
    const ProgramRun kovra =
        run_program(build + "/forecast/driver/KOVRA",
                    {"--headless", "--keys", "{Line:020600Z.50R}", "--batch", "--export", "fields"},
                    folder / "work");
    ASSERT_EQ(kovra.exit_status, 0) << kovra.console << kovra.errors;

    const std::string& log = analyze.console;
    EXPECT_NE(log.find("Wrote"), std::string::npos) << log;

    // Every step of the run converged, to 36 hours.
    auto steps = csv_rows(folder / "work/fields/run_log.csv");
    ASSERT_EQ(steps.size(), 36u);
    for (const auto& step : steps) {
        ASSERT_GE(step.size(), 3u);
        EXPECT_LE(std::stoi(step[2]), 70) << "step " << step[0];
    }
    EXPECT_EQ(steps.back()[1], "36");
    // Heights stay in the range a 500 hPa map can hold.
    for (const char* map :
         {"analysis_heights.csv", "12h_heights.csv", "24h_heights.csv", "36h_heights.csv"}) {
        auto rows = csv_rows(folder / "work/fields" / map);
        ASSERT_EQ(rows.size(), 500u) << map;
        for (const auto& row : rows) {
            double dam = std::stod(row.back());
            EXPECT_GT(dam, 450) << map;
            EXPECT_LT(dam, 620) << map;
        }
    }
}

}  // namespace
