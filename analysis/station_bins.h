// The stations sorted into square bins of one grid length (longer where the stations spread
// over more than 1024 of them), so that the sums of the analysis
// visit only the stations within a pass's cut-off distance of a point.
//
// The cut-off. Every sum the analysis divides by holds at least the background's weight w_b
// (exp(-4), at the grid points) or the station's own weight 1 (at the stations). A weight under
// 2^-24 w_b, a float's precision of the smallest such sum, changes that sum by less than its
// last float bit; that is exp(-r^2 / kappa) < 2^-24 exp(-4), r^2 > (24 ln 2 + 4) kappa = 20.6
// kappa (10.2 grid lengths at kappa = 5, 5.6 at the second pass's 1.5). What is dropped moves a
// weighted mean by the dropped weight over the weights' sum times the spread of the values:
// on a network of any even density the weights beyond r hold exp(-r^2 / kappa) = 1.1e-9 of the
// weights' sum, which over the 1500 m of plausible heights is 2e-6 m.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "analysis/barnes_analysis.h"

// 24 ln 2 + 4: the cut-off's r^2 / kappa.
constexpr double CUTOFF_EXPONENT = 20.635532333438686;

inline double cutoff_distance2(double kappa) {
    return CUTOFF_EXPONENT * kappa;
}

struct StationBins {
    double i0 = 0, j0 = 0;  // the lowest corner of the first bin
    double size = 1;        // a bin's side, grid lengths
    int columns = 0, rows = 0;
    std::vector<size_t> start;     // columns x rows + 1: each bin's first entry in stations
    std::vector<size_t> stations;  // indices, in the stations' order within each bin
};

StationBins bin_stations(const std::vector<Observation>& observations);

// Calls visit(k, w) for every station k within the cut-off distance of (i, j) at kappa for
// which keep(k) holds, w its weight there, bin by bin.
template <typename Keep, typename Visit>
void for_each_near(const StationBins& bins, const std::vector<Observation>& observations, double i,
                   double j, double kappa, Keep&& keep, Visit&& visit) {
    const double r2 = cutoff_distance2(kappa);
    const double r = std::sqrt(r2);
    auto bin = [&](double x, double origin, int count) {
        return static_cast<int>(
            std::clamp(std::floor((x - origin) / bins.size), -1.0, static_cast<double>(count)));
    };
    const int c0 = std::max(0, bin(i - r, bins.i0, bins.columns));
    const int c1 = std::min(bins.columns - 1, bin(i + r, bins.i0, bins.columns));
    const int r0 = std::max(0, bin(j - r, bins.j0, bins.rows));
    const int r1 = std::min(bins.rows - 1, bin(j + r, bins.j0, bins.rows));
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const size_t bin = static_cast<size_t>(row) * bins.columns + column;
            for (size_t e = bins.start[bin]; e < bins.start[bin + 1]; ++e) {
                const size_t k = bins.stations[e];
                if (!keep(k))
                    continue;
                const double di = observations[k].i - i, dj = observations[k].j - j;
                const double d2 = di * di + dj * dj;
                if (d2 < r2)
                    visit(k, std::exp(-d2 / kappa));
            }
        }
    }
}

template <typename Visit>
void for_each_near(const StationBins& bins, const std::vector<Observation>& observations, double i,
                   double j, double kappa, Visit&& visit) {
    for_each_near(
        bins, observations, i, j, kappa, [](size_t) { return true; }, visit);
}
