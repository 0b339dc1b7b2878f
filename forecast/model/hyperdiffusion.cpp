/*
 * Damps short waves in a field in place, first along the rows, then along the columns of the
 * row-filtered result. One strength, derived from the time span, serves both passes.
 */
#include "forecast/model/hyperdiffusion.h"

#include <array>
#include <cmath>

#include "forecast/model/boundary_zone.h"
#include "forecast/model/grid.h"

namespace {

// (-delta^2)^3 / 64 at the centre of seven consecutive values u[0..6].
double sixth_difference(const std::array<double, 7>& u) {
    // The weights sum to zero, so a constant gives 0; alternating 1 and -1 with u[3] = 1 gives 64
    // / 64 = 1.
    return ((20.0 * u[3] - 15.0 * (u[2] + u[4])) + 6.0 * (u[1] + u[5]) - (u[0] + u[6])) / 64.0;
}

}  // namespace

double hyperdiffusion_e_folding_seconds() {
    return GRID_SPACING_M / BOUNDARY_SIGNAL_SPEED_M_S;
}

double hyperdiffusion_strength(double span_seconds) {
    return 1.0 - std::exp(-span_seconds / hyperdiffusion_e_folding_seconds());
}

void apply_hyperdiffusion(GridField& phi, int columns, int rows, double span_seconds) {
    const int n = columns;
    const int m = rows;
    const double g = hyperdiffusion_strength(span_seconds);
    std::array<double, MAX_GRID_COLUMNS + 1> line{};
    std::array<double, 7> u{};
    for (int j = 2; j <= m - 1; ++j) {
        // Later points still need the unfiltered values behind them, which phi loses as i
        // advances, so the stencil reads this copy.
        for (int i = 1; i <= n; ++i) line[i] = phi(i, j);
        for (int i = 4; i <= n - 3; ++i) {
            for (int k = 0; k < 7; ++k) u[k] = line[i - 3 + k];
            phi(i, j) = float(u[3] - g * sixth_difference(u));
        }
    }
    for (int i = 2; i <= n - 1; ++i) {
        for (int j = 1; j <= m; ++j) line[j] = phi(i, j);
        for (int j = 4; j <= m - 3; ++j) {
            for (int k = 0; k < 7; ++k) u[k] = line[j - 3 + k];
            phi(i, j) = float(u[3] - g * sixth_difference(u));
        }
    }
}
