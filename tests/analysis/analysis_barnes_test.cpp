#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "analysis/analysis_run.h"
#include "analysis/barnes_analysis.h"
#include "analysis/quality_control.h"
#include "model_grid/grid_projection.h"

namespace {

struct Station {
    double latitude, longitude_west;
};

// The upper-air stations of the bundled table, read from its fixed columns.
std::vector<Station> bundled_stations() {
    std::ifstream in(std::string(SOURCE_ROOT) + "/data/world.stn", std::ios::binary);
    std::vector<Station> stations;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 23) {
            continue;
        }
        double lat = std::stoi(line.substr(11, 2)) + std::stoi(line.substr(13, 2)) / 60.0;
        double lon = std::stoi(line.substr(17, 3)) + std::stoi(line.substr(20, 2)) / 60.0;
        stations.push_back({line[15] == 'S' ? -lat : lat, line[22] == 'E' ? -lon : lon});
    }
    return stations;
}

// A smooth 500 hPa pattern: heights falling poleward with a long wave along the westerlies.
double smooth_height(double lat, double lon_east) {
    const double pi = std::acos(-1.0);
    return 5900.0 - 12.0 * (lat - 25.0) +
           90.0 * std::sin(2 * pi * (lon_east + 100.0) / 50.0) * std::cos(pi * (lat - 45.0) / 60.0);
}

void to_grid(double lat, double lon_west, double& i, double& j) {
    grid_projection::GridPoint g = grid_projection::latlon_to_grid({lat, -lon_west});
    i = g.i;
    j = g.j;
}

// Both passes over the 25 x 20 grid as ANALYZE makes them: the neighbour sums of all the
// observations and the stations' mean height at each latitude as the background.
GridValues analyse(const std::vector<Observation>& observations,
                   const std::vector<double>& station_latitudes,
                   const AnalysisParameters& parameters) {
    const Background background =
        model_grid_background(observations, station_latitudes, parameters);
    return barnes_analysis(observations, neighbour_sums(observations, parameters.c), background,
                           parameters);
}

TEST(AnalysisBarnes, RecoversASmoothFieldFromTheRealStationNetwork) {
    std::vector<Station> stations = bundled_stations();
    ASSERT_GT(stations.size(), 500u) << "data/world.stn";
    std::vector<Observation> observations;
    std::vector<double> latitudes;
    for (const Station& s : stations) {
        double i = 0, j = 0;
        to_grid(s.latitude, s.longitude_west, i, j);
        if (i >= -1 && i <= 27 && j >= -1 && j <= 22) {
            observations.push_back({i, j, smooth_height(s.latitude, -s.longitude_west)});
            latitudes.push_back(s.latitude);
        }
    }
    ASSERT_GT(observations.size(), 60u);

    const AnalysisParameters parameters{5, 0.3};
    GridValues grid = analyse(observations, latitudes, parameters);

    // The data-rich part: grid points over the contiguous United States and southern Canada.
    double sum = 0;
    int points = 0;
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            grid_projection::LatLon at = grid_projection::grid_to_latlon({double(i), double(j)});
            if (at.lat_deg >= 30 && at.lat_deg <= 52 && at.lon_deg >= -122 && at.lon_deg <= -75) {
                double error = grid.at(i, j) - smooth_height(at.lat_deg, at.lon_deg);
                sum += error * error;
                ++points;
            }
        }
    }
    ASSERT_GT(points, 60);
    double rms = std::sqrt(sum / points);
    EXPECT_LT(rms, 8.0) << "RMS error over " << points << " points with C = 5, gain = 0.3";
}

TEST(AnalysisBarnes, SecondPassDrawsTheAnalysisTowardTheObservations) {
    // Three stations in a row with a bump in the middle: the second pass, with its smaller
    // radius, comes closer to the middle value than the first.
    std::vector<Observation> observations = {{10, 10, 5500}, {12, 10, 5600}, {14, 10, 5500}};
    const NeighbourSums sums = neighbour_sums(observations, 5);
    // The sums at a station are those of the others: without the middle station, the first
    // pass there is the mean of the other two.
    EXPECT_DOUBLE_EQ(sums.weighted_values[1] / sums.weights[1], 5500);
    // With it (its own weight 1), the first pass falls short of its value.
    const double first = (5600 + sums.weighted_values[1]) / (1 + sums.weights[1]);
    ASSERT_LT(first, 5590);
    GridValues grid = analyse(observations, {45, 45, 45}, {5, 0.3});
    EXPECT_GT(grid.at(12, 10), first);
    EXPECT_LT(std::fabs(grid.at(12, 10) - 5600), std::fabs(first - 5600));
}

TEST(AnalysisQuality, LeavesOutGrossErrorsButKeepsTheirNeighbours) {
    std::vector<StationReport> reports;
    auto add = [&](const std::string& id, double lat, double lon, std::optional<double> h) {
        StationReport r;
        r.station = id;
        r.latitude = lat;
        r.longitude_west = lon;
        r.height_m = h;
        r.height_text = h ? std::to_string(int(*h / 10)) : "///";
        reports.push_back(r);
    };
    // A small network over the plains on a smooth field; one report 300 m too high.
    int n = 0;
    for (double lat = 35; lat <= 47; lat += 3) {
        for (double lon = 90; lon <= 106; lon += 4) {
            add("7" + std::to_string(1000 + n++), lat, lon, smooth_height(lat, -lon));
        }
    }
    reports[7].height_m = *reports[7].height_m + 300;
    add("79998", 40, 98, 9830);          // outside the plausible range
    add("79999", 40, 94, std::nullopt);  // no height at all
    add("01001", 70.9, -8.7, 5300);      // Jan Mayen: far outside the grid

    QualityResult result = quality_control(reports, 25, 20, to_grid, {5, 0.3}, QualityLimits{});
    ASSERT_EQ(result.rejected.size(), 3u);
    EXPECT_EQ(result.rejected[0].report.station, "79998");
    EXPECT_NE(result.rejected[0].reason.find("outside 4600 m .. 6100 m"), std::string::npos);
    EXPECT_EQ(result.rejected[1].report.station, "79999");
    EXPECT_EQ(result.rejected[1].reason, "height '///' is not a number");
    EXPECT_EQ(result.rejected[2].report.station, reports[7].station);
    EXPECT_NE(result.rejected[2].reason.find("disagrees with its neighbours"), std::string::npos);
    EXPECT_EQ(result.used.size(), static_cast<size_t>(n - 1));
    ASSERT_EQ(result.outside.size(), 1u);
    EXPECT_EQ(result.outside[0].station, "01001");
}

}  // namespace
