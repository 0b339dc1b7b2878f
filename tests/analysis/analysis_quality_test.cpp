// Quality control: the check with running sums against a check made afresh after every
// station left out, isolated stations, and reports that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/quality_control.h"
#include "model_grid/grid_projection.h"

namespace {

void to_grid(double lat, double lon_west, double& i, double& j) {
    grid_projection::GridPoint g = grid_projection::latlon_to_grid({lat, -lon_west});
    i = g.i;
    j = g.j;
}

// A smooth 500 hPa pattern: heights falling poleward with a long wave.
double smooth_height(double lat, double lon_west) {
    const double pi = std::acos(-1.0);
    return 5900.0 - 12.0 * (lat - 25.0) +
           90.0 * std::sin(2 * pi * (100.0 - lon_west) / 50.0) * std::cos(pi * (lat - 45.0) / 60.0);
}

StationReport report(int number, double lat, double lon_west, std::optional<double> height) {
    StationReport r;
    r.station = std::to_string(number);
    r.latitude = lat;
    r.longitude_west = lon_west;
    r.position_text = std::to_string(lat) + "," + std::to_string(lon_west);
    r.height_m = height;
    r.height_text = height ? std::to_string(*height / 10) : "nan";
    return r;
}

// The first pass at station k from all the others, summed afresh; false when none of them has
// any weight there.
bool first_pass_without(const std::vector<Observation>& observations, size_t k, double kappa,
                        double& value) {
    double sum = 0, weights = 0;
    for (size_t m = 0; m < observations.size(); ++m) {
        if (m == k)
            continue;
        const double w = barnes_weight(observations[m].i - observations[k].i,
                                       observations[m].j - observations[k].j, kappa);
        sum += w * observations[m].value;
        weights += w;
    }
    if (!(weights > 0))
        return false;
    value = sum / weights;
    return true;
}

// The check as first written: every station's first pass from the others summed afresh, and
// all of it again after each station left out.
std::vector<std::string> rejected_by_fresh_sums(const std::vector<StationReport>& reports,
                                                const QualityLimits& limits) {
    std::vector<Observation> observations;
    std::vector<std::string> names;
    for (const StationReport& r : reports) {
        double i = 0, j = 0;
        to_grid(r.latitude, r.longitude_west, i, j);
        observations.push_back({i, j, *r.height_m});
        names.push_back(r.station);
    }
    std::vector<std::string> rejected;
    for (;;) {
        int worst = -1;
        double worst_departure = limits.max_departure_m;
        for (size_t k = 0; k < observations.size(); ++k) {
            double estimate = 0;
            if (!first_pass_without(observations, k, 5, estimate)) {
                continue;
            }
            double departure = std::fabs(observations[k].value - estimate);
            if (departure > worst_departure) {
                worst = static_cast<int>(k);
                worst_departure = departure;
            }
        }
        if (worst < 0) {
            return rejected;
        }
        rejected.push_back(names[worst]);
        observations.erase(observations.begin() + worst);
        names.erase(names.begin() + worst);
    }
}

TEST(AnalysisQuality, RunningSumsLeaveOutTheStationsAFreshCheckWould) {
    // 600 stations over the plains and the east, clusters of gross errors among them, so that
    // leaving one out changes its neighbours' verdicts.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lat(30, 50), lon(75, 110), error(250, 600);
    std::vector<StationReport> reports;
    for (int n = 0; n < 600; ++n) {
        double la = lat(random), lo = lon(random);
        reports.push_back(report(10000 + n, la, lo, smooth_height(la, lo)));
    }
    for (int n = 0; n < 600; n += 23) {
        // Low, so that every height stays in the plausible range.
        *reports[n].height_m -= error(random);
        *reports[n + 1].height_m -= error(random) / 2;  // a neighbour in the list, not on the map
    }
    QualityResult result = quality_control(reports, 25, 20, to_grid, {5, 0.3}, QualityLimits{});
    std::vector<std::string> expected = rejected_by_fresh_sums(reports, QualityLimits{});
    ASSERT_GE(expected.size(), 20u);
    std::vector<std::string> rejected;
    for (const Rejection& r : result.rejected) {
        rejected.push_back(r.report.station);
    }
    EXPECT_EQ(rejected, expected);
    EXPECT_EQ(result.used.size(), reports.size() - expected.size());
    EXPECT_EQ(result.judged_wider, 0);

    // The kept sums are those of the stations kept, summed afresh.
    std::vector<Observation> kept = observations_of(result.used);
    NeighbourSums fresh = neighbour_sums(kept, 5);
    ASSERT_EQ(result.used_sums.weights.size(), kept.size());
    for (size_t k = 0; k < kept.size(); ++k) {
        EXPECT_NEAR(result.used_sums.weights[k], fresh.weights[k], 1e-9);
        EXPECT_NEAR(result.used_sums.weighted_values[k] / result.used_sums.weights[k],
                    fresh.weighted_values[k] / fresh.weights[k], 1e-6);
    }
}

TEST(AnalysisQuality, IsolatedStationsAreJudgedAgainstAWiderNeighbourhood) {
    std::vector<StationReport> reports;
    int n = 0;
    for (double la = 35; la <= 47; la += 3) {
        for (double lo = 90; lo <= 106; lo += 4) {
            reports.push_back(report(72000 + n++, la, lo, smooth_height(la, lo)));
        }
    }
    // Two stations in the west, some 1300 km from the network and 1100 km from each other:
    // one sound, one 600 m low yet inside the plausible range.
    reports.push_back(report(91001, 40, 122, smooth_height(40, 122)));
    reports.push_back(report(91002, 30, 118, smooth_height(30, 118) - 600));
    QualityResult result = quality_control(reports, 25, 20, to_grid, {5, 0.3}, QualityLimits{});
    ASSERT_EQ(result.rejected.size(), 1u);
    EXPECT_EQ(result.rejected[0].report.station, "91002");
    EXPECT_NE(result.rejected[0].reason.find("disagrees with the wider neighbourhood"),
              std::string::npos)
        << result.rejected[0].reason;
    EXPECT_EQ(result.judged_wider, 1);  // 91001, judged and kept
    EXPECT_EQ(result.unjudged, 0);
    EXPECT_EQ(result.used.size(), reports.size() - 1);
}

TEST(AnalysisQuality, PositionsAndHeightsThatAreNotFiniteAreLeftOutWithTheirReason) {
    std::vector<StationReport> reports;
    for (int n = 0; n < 8; ++n) {
        reports.push_back(report(72000 + n, 36 + n, 95, smooth_height(36 + n, 95)));
    }
    StationReport no_height = report(72100, 40, 98, std::nullopt);
    no_height.height_text = "NaN";
    StationReport no_position = report(72101, 0, 0, 5700);
    no_position.position_known = false;
    no_position.position_text = "nan,98.00";
    reports.push_back(no_height);
    reports.push_back(no_position);
    QualityResult result = quality_control(reports, 25, 20, to_grid, {5, 0.3}, QualityLimits{});
    ASSERT_EQ(result.rejected.size(), 2u);
    EXPECT_EQ(result.rejected[0].reason, "height 'NaN' is not a number");
    EXPECT_EQ(result.rejected[1].reason, "position 'nan,98.00' is not a number");
    EXPECT_TRUE(result.outside.empty());
    EXPECT_EQ(result.used.size(), 8u);
}

}  // namespace
