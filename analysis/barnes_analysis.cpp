#include "barnes_analysis.h"

#include <algorithm>
#include <cmath>

namespace {

double weight(double di, double dj, double kappa) {
    return std::exp(-(di * di + dj * dj) / kappa);
}

// Weighted mean of the departures at a point (the second pass's correction).
double correction_at(const std::vector<Observation>& observations,
                     const std::vector<double>& departures, double i, double j, double kappa) {
    double sum = 0, weights = 0;
    for (size_t k = 0; k < observations.size(); ++k) {
        double w = weight(observations[k].i - i, observations[k].j - j, kappa);
        sum += w * departures[k];
        weights += w;
    }
    return weights > 0 ? sum / weights : 0.0;
}

}  // namespace

bool first_pass_at(const std::vector<Observation>& observations, double i, double j,
                   double kappa, int left_out, double& value) {
    double sum = 0, weights = 0;
    for (size_t k = 0; k < observations.size(); ++k) {
        if (static_cast<int>(k) == left_out) {
            continue;
        }
        double w = weight(observations[k].i - i, observations[k].j - j, kappa);
        sum += w * observations[k].value;
        weights += w;
    }
    if (!(weights > 0)) {
        return false;
    }
    value = sum / weights;
    return true;
}

GridValues barnes_analysis(const std::vector<Observation>& observations, int columns, int rows,
                           const AnalysisParameters& parameters) {
    const double kappa0 = parameters.c;
    const double kappa1 = parameters.gain * kappa0;

    // First pass at the stations, and their departures from it.
    std::vector<double> departures(observations.size(), 0.0);
    for (size_t k = 0; k < observations.size(); ++k) {
        double first = observations[k].value;
        first_pass_at(observations, observations[k].i, observations[k].j, kappa0, -1, first);
        departures[k] = observations[k].value - first;
    }

    GridValues grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.values.assign(static_cast<size_t>(columns) * rows, 0.0);
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            double first = 0;
            if (!first_pass_at(observations, i, j, kappa0, -1, first)) {
                // Far beyond every station the weights vanish: take the nearest station.
                auto nearest = std::min_element(
                    observations.begin(), observations.end(),
                    [&](const Observation& a, const Observation& b) {
                        return std::hypot(a.i - i, a.j - j) < std::hypot(b.i - i, b.j - j);
                    });
                first = nearest->value;
            }
            grid.at(i, j) = first + correction_at(observations, departures, i, j, kappa1);
        }
    }
    return grid;
}

double interpolate(const GridValues& grid, double i, double j) {
    double ci = std::clamp(i, 1.0, static_cast<double>(grid.columns));
    double cj = std::clamp(j, 1.0, static_cast<double>(grid.rows));
    int i0 = std::min(static_cast<int>(std::floor(ci)), grid.columns - 1);
    int j0 = std::min(static_cast<int>(std::floor(cj)), grid.rows - 1);
    double fi = ci - i0, fj = cj - j0;
    return (1 - fi) * (1 - fj) * grid.at(i0, j0) + fi * (1 - fj) * grid.at(i0 + 1, j0) +
           (1 - fi) * fj * grid.at(i0, j0 + 1) + fi * fj * grid.at(i0 + 1, j0 + 1);
}
