// The analysis with its cut-off distance against the plain sums over every station.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/barnes_analysis.h"

namespace {

// Both passes summed over every station, as the scheme is written down.
GridValues reference_analysis(const std::vector<Observation>& obs, const Background& background,
                              const AnalysisParameters& parameters) {
    const double kappa0 = parameters.c, kappa1 = parameters.gain * kappa0;
    auto first_pass = [&](double i, double j, double b, size_t self) {
        double sum = BACKGROUND_WEIGHT * b, weights = BACKGROUND_WEIGHT;
        for (size_t k = 0; k < obs.size(); ++k) {
            const double w = k == self ? 1.0 : barnes_weight(obs[k].i - i, obs[k].j - j, kappa0);
            sum += w * obs[k].value;
            weights += w;
        }
        return sum / weights;
    };
    std::vector<double> departures(obs.size());
    for (size_t k = 0; k < obs.size(); ++k)
        departures[k] = obs[k].value - first_pass(obs[k].i, obs[k].j, background.at_stations[k], k);
    GridValues grid = background.on_grid;
    for (int j = 1; j <= grid.rows; ++j)
        for (int i = 1; i <= grid.columns; ++i) {
            double sum = 0, weights = BACKGROUND_WEIGHT;
            for (size_t k = 0; k < obs.size(); ++k) {
                const double w = barnes_weight(obs[k].i - i, obs[k].j - j, kappa1);
                sum += w * departures[k];
                weights += w;
            }
            grid.at(i, j) =
                first_pass(i, j, background.on_grid.at(i, j), obs.size()) + sum / weights;
        }
    return grid;
}

double largest_difference(const std::vector<Observation>& obs) {
    Background background;
    background.at_stations.assign(obs.size(), mean_height(obs));
    background.on_grid.columns = 25;
    background.on_grid.rows = 20;
    background.on_grid.values.assign(500, mean_height(obs));
    const AnalysisParameters parameters{5, 0.3};
    const GridValues fast =
        barnes_analysis(obs, neighbour_sums(obs, parameters.c), background, parameters);
    const GridValues plain = reference_analysis(obs, background, parameters);
    double largest = 0;
    for (size_t k = 0; k < plain.values.size(); ++k)
        largest = std::max(largest, std::fabs(fast.values[k] - plain.values[k]));
    return largest;
}

TEST(AnalysisCutoff, StaysWithinACentimetreOfTheSumsOverEveryStation) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> column(-1, 27), row(-1, 22), noise(-300, 300);
    // A dense network over the whole grid, and a dense cluster in one corner with the rest of
    // the grid a void, where the weights' sums are smallest and the dropped ones count most.
    std::vector<Observation> dense, cluster;
    for (int n = 0; n < 4000; ++n) {
        const double i = column(random), j = row(random);
        dense.push_back({i, j, 5600 + 8 * i - 10 * j + noise(random)});
    }
    std::uniform_real_distribution<double> corner(-1, 4);
    for (int n = 0; n < 4000; ++n) {
        const double i = corner(random), j = corner(random);
        cluster.push_back({i, j, 5400 + noise(random) * 2});
    }
    EXPECT_LT(largest_difference(dense), 0.01);
    EXPECT_LT(largest_difference(cluster), 0.01);
}

}  // namespace
