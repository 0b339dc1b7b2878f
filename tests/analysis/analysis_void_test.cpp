// Data voids: the analysis stays with the data where the stations are and relaxes to their
// mean height at the latitude far from them, and a void that covers much of the grid is
// announced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "analysis/analysis_run.h"
#include "model_grid/grid_projection.h"
#include "tests/analysis/analysis_test_support.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct Analysed {
    int status;
    std::string out, err;
    std::vector<float> heights;  // row by row from row 1
};

Analysed analyse(const std::string& name, const std::vector<RecordLine>& records) {
    ScratchFolder scratch(name);
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "now.txt", records);
    std::ostringstream out, err;
    Analysed result;
    result.status =
        run_analyze({(folder / "now.txt").string(), (folder / "out.50R").string()}, out, err);
    result.out = out.str();
    result.err = err.str();
    std::ifstream in(folder / "out.50R", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() == 16100) {
        result.heights.resize(500);
        std::memcpy(result.heights.data(), bytes.data(), 2000);
    }
    return result;
}

// The distance in grid lengths from grid point (i, j) to the nearest station.
double nearest_station(const std::vector<RecordLine>& records, int i, int j) {
    double nearest = 1e9;
    for (const RecordLine& r : records) {
        grid_projection::GridPoint g =
            grid_projection::latlon_to_grid({r.latitude, -r.longitude_west});
        nearest = std::min(nearest, std::hypot(g.i - i, g.j - j));
    }
    return nearest;
}

TEST(AnalysisVoid, ABadReportNorthOfTheNetworkDoesNotRaiseTheVoidBeyondIt) {
    // Heights falling 5 m a degree northward over the plains; a station 450 km north of them
    // reports 196 m too high, just inside what its neighbours allow, and so the highest of
    // all. North of it lies a void of some 1100 km to the grid's northern edge.
    std::vector<RecordLine> records;
    double highest = 0, lowest = 1e9;
    int n = 0;
    for (double lat = 30; lat <= 46; lat += 4) {
        for (double lon = 80; lon <= 120; lon += 5) {
            double m = 5900 - (lat - 30) * 5;
            lowest = std::min(lowest, m);
            char dam[16];
            std::snprintf(dam, sizeof dam, "%.1f", m / 10);
            records.push_back({std::to_string(72000 + n++), lat, lon, dam});
        }
    }
    highest = 5900 - (50 - 30) * 5 + 196;
    records.push_back({"71999", 50, 100, "599.6"});
    Analysed run = analyse("void-edge", records);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("rejected 0"), std::string::npos) << run.out;
    // Away from the stations the analysis keeps within the range of the reports, widened by
    // 20 m (see docs/analysis.md); the grid's northern edge stays below the bad report.
    // Without the relaxation it took the bad report and its departure once more, 6096 m.
    const double reach = std::sqrt(5.0);
    int void_points = 0;
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            float h = run.heights[(j - 1) * 25 + (i - 1)];
            if (nearest_station(records, i, j) > reach) {
                EXPECT_LE(h, highest + 20) << i << "," << j;
                EXPECT_GE(h, lowest - 20) << i << "," << j;
                ++void_points;
            }
            if (j == 1) {
                EXPECT_LT(h, highest) << i << "," << j;
            }
        }
    }
    EXPECT_GT(void_points, 150);
}

TEST(AnalysisVoid, SixStationsInOneCornerAreAnalysedWithAWarning) {
    // Six stations around the Gulf of Mexico: the rest of the grid is a void, where the
    // analysis tends to the mean of the stations at that latitude, inside their range.
    std::vector<RecordLine> records = {
        {"72240", 30.12, 93.22, "586"}, {"72250", 25.92, 97.42, "588"},
        {"72201", 24.55, 81.75, "589"}, {"72206", 30.50, 81.70, "585"},
        {"76644", 21.00, 89.60, "590"}, {"72233", 30.33, 89.83, "584"}};
    Analysed run = analyse("void-corner", records);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("ANALYZE: warning: "), std::string::npos);
    EXPECT_NE(run.err.find("of the grid lies farther than 568 km from any used station"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (float h : run.heights) {
        EXPECT_GE(h, 5840 - 20);
        EXPECT_LE(h, 5900 + 20);
    }
}

}  // namespace
