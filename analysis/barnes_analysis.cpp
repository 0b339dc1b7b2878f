#include "analysis/barnes_analysis.h"

#include <algorithm>
#include <cmath>

namespace {

// The second pass's correction at a point: the weighted mean of the departures, with the
// background's departure of zero.
double correction_at(const std::vector<Observation>& observations,
                     const std::vector<double>& departures, double i, double j, double kappa) {
    double sum = 0, weights = 0;
    for (size_t k = 0; k < observations.size(); ++k) {
        double w = barnes_weight(observations[k].i - i, observations[k].j - j, kappa);
        sum += w * departures[k];
        weights += w;
    }
    return sum / (weights + BACKGROUND_WEIGHT);
}

// The first pass at a grid point, with the background.
double first_pass_with_background(const std::vector<Observation>& observations, double i, double j,
                                  double kappa, double background) {
    double sum = 0, weights = 0;
    for (const Observation& o : observations) {
        double w = barnes_weight(o.i - i, o.j - j, kappa);
        sum += w * o.value;
        weights += w;
    }
    return (sum + BACKGROUND_WEIGHT * background) / (weights + BACKGROUND_WEIGHT);
}

}  // namespace

double barnes_weight(double di, double dj, double kappa) {
    return std::exp(-(di * di + dj * dj) / kappa);
}

NeighbourSums neighbour_sums(const std::vector<Observation>& observations, double kappa) {
    const size_t n = observations.size();
    NeighbourSums sums;
    sums.kappa = kappa;
    sums.weighted_values.assign(n, 0.0);
    sums.weights.assign(n, 0.0);
    // Row k adds station k's share to every later station and theirs to k. Station m then
    // receives the terms of stations 0..m-1 from their rows, in that order, and those of
    // m+1..N-1 in its own row: the same order as a sum over the others in station order.
    for (size_t k = 0; k < n; ++k) {
        const Observation& a = observations[k];
        double weighted = sums.weighted_values[k], weights = sums.weights[k];
        for (size_t m = k + 1; m < n; ++m) {
            const Observation& b = observations[m];
            double w = barnes_weight(b.i - a.i, b.j - a.j, kappa);
            weighted += w * b.value;
            weights += w;
            sums.weighted_values[m] += w * a.value;
            sums.weights[m] += w;
        }
        sums.weighted_values[k] = weighted;
        sums.weights[k] = weights;
    }
    return sums;
}

void take_out_of_sums(NeighbourSums& sums, const std::vector<Observation>& observations,
                      size_t removed) {
    const Observation& gone = observations[removed];
    for (size_t m = 0; m < observations.size(); ++m) {
        if (m != removed) {
            double w =
                barnes_weight(gone.i - observations[m].i, gone.j - observations[m].j, sums.kappa);
            sums.weighted_values[m] -= w * gone.value;
            sums.weights[m] -= w;
        }
    }
}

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

    GridValues grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.values.assign(static_cast<size_t>(columns) * rows, 0.0);
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            grid.at(i, j) = first_pass_with_background(observations, i, j, kappa0,
                                                       background.on_grid.at(i, j)) +
                            correction_at(observations, departures, i, j, kappa1);
        }
    }
    return grid;
}
