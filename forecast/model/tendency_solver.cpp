// Successive over-relaxation, point by point in place: each new tendency is used at once by
// the points after it in the sweep. The residual R is in units of the tendency times d2/m2
// over the grid's step, and its largest magnitude in a sweep is compared with the tolerance
// directly. The boundary is cleared once per call; the interior starts from what the last call
// left (or the first guess from the input file), which is why a few sweeps usually do.
// A sweep with a residual that is not a finite number never counts as converged: a field that
// has blown up, or a map factor of 0 in the input, ends in the solver's failure message
// rather than in maps of nothing.
#include "tendency_solver.h"

#include <array>
#include <cmath>

ModelStatus solve_tendency(ModelGrid& grid, int columns, int rows, float allowed_error_growth,
                           double grid_spacing_squared, float /*screen_mode*/,
                           const ForecastDisplay& display) {
    const int n = columns;
    const int m = rows;
    const double d2 = grid_spacing_squared;
    const double lambda = HELMHOLTZ_COEFFICIENT;
    const double relaxation = OVER_RELAXATION;
    GridField& chi = grid.geopotential_tendency;
    const GridField& forcing = grid.vorticity_advection;
    const GridField& mu = grid.map_factor;

    int sweep_count = 0;
    const float tolerance = float(double(allowed_error_growth) * double(TOLERANCE_FACTOR));

    for (int i = 1; i <= n; ++i) {
        chi(i, 1) = 0.0f;
        chi(i, m) = 0.0f;
    }
    for (int j = 1; j <= m; ++j) {
        chi(1, j) = 0.0f;
        chi(n, j) = 0.0f;
    }

    // What a sweep needs of each point but the tendency itself does not change from sweep to
    // sweep; it is formed once per call, with the same roundings as in the sweep.
    struct PointTerms {
        double centre;      // 4 + c
        double relaxation;  // 1.7 / (4 + c)
        double forcing;     // (F / m2) * d2
    };
    std::array<std::array<PointTerms, MAX_GRID_ROWS + 1>, MAX_GRID_COLUMNS + 1> terms;
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            const double mu2 = double(mu(i, j)) * double(mu(i, j));
            const float c = float((d2 / mu2) * lambda);
            terms[i][j] = {4.0 + double(c), relaxation / (4.0 + double(c)),
                           (double(forcing(i, j)) / mu2) * d2};
        }
    }

    for (;;) {
        float largest_residual = 0.0f;
        bool residuals_finite = true;  // a NaN would slip past every comparison
        for (int j = 2; j <= m - 1; ++j) {
            for (int i = 2; i <= n - 1; ++i) {
                const PointTerms& t = terms[i][j];
                const double neighbours =
                    double(chi(i, j + 1)) + double(chi(i + 1, j)) + double(chi(i, j - 1));
                const float residual =
                    float(neighbours +
                          ((double(chi(i - 1, j)) - t.centre * double(chi(i, j))) - t.forcing));
                const float magnitude = std::fabs(residual);
                residuals_finite = residuals_finite && std::isfinite(residual);
                if (float(double(magnitude) - double(largest_residual)) > 0.0f) {
                    largest_residual = magnitude;
                }
                chi(i, j) = float(t.relaxation * double(residual) + double(chi(i, j)));
            }
        }
        ++sweep_count;
        if (display.show_sweep_count)
            display.show_sweep_count(sweep_count);
        if (sweep_count > MAX_SWEEPS) {
            if (display.stop_solver_failed)
                display.stop_solver_failed();
            return ModelStatus::solver_failed;
        }
        const bool within_tolerance = !(float(double(largest_residual) - double(tolerance)) > 0.0f);
        if (within_tolerance && residuals_finite)
            return ModelStatus::ok;
    }
}
