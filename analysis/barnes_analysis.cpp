#include "analysis/barnes_analysis.h"

#include "analysis/gauss_transform.h"
#include "analysis/station_bins.h"

#include <algorithm>
#include <cmath>

namespace {

// The second pass's correction at a point: the weighted mean of the departures, with the
// background's departure of zero.
double correction_at(const std::vector<Observation>& observations, const StationBins& bins,
                     const std::vector<double>& departures, double i, double j, double kappa) {
    double sum = 0, weights = 0;
    for_each_near(bins, observations, i, j, kappa, [&](size_t k, double w) {
        sum += w * departures[k];
        weights += w;
    });
    return sum / (weights + BACKGROUND_WEIGHT);
}

// The first pass at a grid point, with the background.
double first_pass_with_background(const std::vector<Observation>& observations,
                                  const StationBins& bins, double i, double j, double kappa,
                                  double background) {
    double sum = 0, weights = 0;
    for_each_near(bins, observations, i, j, kappa, [&](size_t k, double w) {
        sum += w * observations[k].value;
        weights += w;
    });
    return (sum + BACKGROUND_WEIGHT * background) / (weights + BACKGROUND_WEIGHT);
}

}  // namespace

double barnes_weight(double di, double dj, double kappa) {
    // kappa must be positive. The differences are squared, so their sign does not matter, and
    // neighbour_sums can use one weight for both stations of a pair.
    return std::exp(-(di * di + dj * dj) / kappa);
}

namespace {

// Each pair within the cut-off once: station k adds its share to every later neighbour and
// theirs to itself. For stations spread too far for the transform's boxes.
void add_pairs_within_cutoff(NeighbourSums& sums, const std::vector<Observation>& observations) {
    const StationBins bins = bin_stations(observations);
    for (size_t k = 0; k < observations.size(); ++k) {
        const Observation& a = observations[k];
        for_each_near(
            bins, observations, a.i, a.j, sums.kappa, [&](size_t m) { return m > k; },
            [&](size_t m, double w) {
                sums.weighted_values[k] += w * observations[m].value;
                sums.weights[k] += w;
                sums.weighted_values[m] += w * a.value;
                sums.weights[m] += w;
            });
    }
}

}  // namespace

NeighbourSums neighbour_sums(const std::vector<Observation>& observations, double kappa) {
    const size_t n = observations.size();
    NeighbourSums sums;
    sums.kappa = kappa;
    sums.weighted_values.assign(n, 0.0);
    sums.weights.assign(n, 0.0);
    if (n == 0)
        return sums;
    if (!gauss_transform_fits(observations, observations, kappa)) {
        add_pairs_within_cutoff(sums, observations);
        return sums;
    }
    // The transform over every station at every station, less the station's own term (weight
    // 1). It sums the departures from the mean, so that its error scales with their spread
    // rather than with the heights.
    const double mean = mean_height(observations);
    std::vector<Observation> departures = observations;
    for (Observation& o : departures) o.value -= mean;
    const GaussSums all = gauss_transform(departures, departures, kappa);
    sums.every_pair = true;
    for (size_t k = 0; k < n; ++k) {
        sums.weights[k] = all.weights[k] - 1.0;
        sums.weighted_values[k] =
            all.weighted_values[k] - departures[k].value + mean * sums.weights[k];
    }
    return sums;
}

void take_out_of_sums(NeighbourSums& sums, const std::vector<Observation>& observations,
                      const StationBins& bins, size_t removed) {
    const Observation& gone = observations[removed];
    auto take_out = [&](size_t m, double w) {
        if (m != removed) {
            sums.weighted_values[m] -= w * gone.value;
            sums.weights[m] -= w;
        }
    };
    if (!sums.every_pair) {
        for_each_near(bins, observations, gone.i, gone.j, sums.kappa, take_out);
        return;
    }
    // The transform holds every pair.
    for (size_t m = 0; m < observations.size(); ++m)
        take_out(m,
                 barnes_weight(observations[m].i - gone.i, observations[m].j - gone.j, sums.kappa));
}

// Needs at least one observation, since an empty list gives 0/0, a NaN.
double mean_height(const std::vector<Observation>& observations) {
    double sum = 0;
    for (const Observation& o : observations) {
        sum += o.value;
    }
    return sum / static_cast<double>(observations.size());
}

GridValues barnes_analysis(const std::vector<Observation>& observations, const NeighbourSums& sums,
                           const Background& background, const AnalysisParameters& parameters) {
    const double kappa0 = parameters.c;
    const double kappa1 = parameters.gain * kappa0;
    const int columns = background.on_grid.columns, rows = background.on_grid.rows;

    // The first pass at the stations (each station's own weight is exp(0) = 1), and the
    // departures from it.
    std::vector<double> departures(observations.size(), 0.0);
    for (size_t k = 0; k < observations.size(); ++k) {
        const double value = observations[k].value;
        double first =
            (value + sums.weighted_values[k] + BACKGROUND_WEIGHT * background.at_stations[k]) /
            (1.0 + sums.weights[k] + BACKGROUND_WEIGHT);
        departures[k] = value - first;
    }

    const StationBins bins = bin_stations(observations);
    GridValues grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.values.assign(static_cast<size_t>(columns) * rows, 0.0);
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            grid.at(i, j) = first_pass_with_background(observations, bins, i, j, kappa0,
                                                       background.on_grid.at(i, j)) +
                            correction_at(observations, bins, departures, i, j, kappa1);
        }
    }
    return grid;
}
