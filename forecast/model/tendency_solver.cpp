// Successive over-relaxation, point by point in place: each new tendency is used at once by
// the points after it in the sweep. The residual R is in units of the tendency times d2/m2
// over the grid's step, and its largest magnitude in a sweep is compared with the tolerance
// directly. The boundary is cleared once per call; the interior starts from what the last call
// left (or the first guess from the input file), which is why a few sweeps usually do.
// A sweep with a residual that is not a finite number never counts as converged: a field that
// has blown up, or a map factor of 0 in the input, ends in the solver's failure message
// rather than in maps of nothing.
#include "forecast/model/tendency_solver.h"

#include "forecast/model/flux_form.h"
#include "forecast/model/solver_sweeps.h"

namespace {

// The widest sweeps the processor has, chosen once.
const SweepKind SWEEPS = widest_sweeps();

void clear_boundary(GridField& chi, int n, int m) {
    for (int i = 1; i <= n; ++i) {
        chi(i, 1) = 0.0f;
        chi(i, m) = 0.0f;
    }
    for (int j = 1; j <= m; ++j) {
        chi(1, j) = 0.0f;
        chi(n, j) = 0.0f;
    }
}

void form_point_terms(SweepState& state, const ModelGrid& grid, int n, int m, double d2,
                      const GridField* helmholtz, bool flux_form) {
    const double relaxation = OVER_RELAXATION;
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            const double lambda =
                helmholtz == nullptr ? HELMHOLTZ_COEFFICIENT : double((*helmholtz)(i, j));
            const double mu = grid.map_factor(i, j);
            const double mu2 = mu * mu;
            const float c = float((d2 / mu2) * lambda);
            if (flux_form) {
                const double mean = grid.mean_coriolis;
                const double f = grid.coriolis(i, j);
                const double south = flux_form_weight(f, grid.coriolis(i, j + 1), mean);
                const double east = flux_form_weight(f, grid.coriolis(i + 1, j), mean);
                const double north = flux_form_weight(f, grid.coriolis(i, j - 1), mean);
                const double west = flux_form_weight(f, grid.coriolis(i - 1, j), mean);
                state.weight_south[i + j][j] = south;
                state.weight_east[i + j][j] = east;
                state.weight_north[i + j][j] = north;
                state.weight_west[i + j][j] = west;
                const double sum = ((south + east) + north) + west;
                state.centre[i + j][j] = sum + double(c);
                state.relaxation[i + j][j] = relaxation / (sum + double(c));
            } else {
                state.centre[i + j][j] = 4.0 + double(c);
                state.relaxation[i + j][j] = relaxation / (4.0 + double(c));
            }
            state.forcing[i + j][j] = (double(grid.vorticity_advection(i, j)) / mu2) * d2;
        }
    }
}

bool converged(const SweepResult& result, float tolerance) {
    const bool within = !(float(double(result.largest_residual) - double(tolerance)) > 0.0f);
    return within && result.residuals_finite;
}

}  // namespace

ModelStatus solve_tendency(ModelGrid& grid, int columns, int rows, float allowed_error_growth,
                           double grid_spacing_squared, const ForecastDisplay& display) {
    return solve_tendency(grid, columns, rows, allowed_error_growth, grid_spacing_squared, display,
                          nullptr);
}

ModelStatus solve_tendency(ModelGrid& grid, int columns, int rows, float allowed_error_growth,
                           double grid_spacing_squared, const ForecastDisplay& display,
                           const GridField* helmholtz, bool boundary_given, bool flux_form) {
    const int n = columns;
    const int m = rows;
    GridField& chi = grid.geopotential_tendency;
    const float tolerance = float(double(allowed_error_growth) * double(TOLERANCE_FACTOR));

    if (!boundary_given)
        clear_boundary(chi, n, m);
    // Kept from call to call (filled afresh at every grid point), so that nothing need be
    // cleared: the lanes past a diagonal's end read what is there and count for nothing.
    static thread_local SweepState state;
    form_point_terms(state, grid, n, m, grid_spacing_squared, helmholtz, flux_form);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j)
            state.chi[0][i + j][j] = state.chi[1][i + j][j] = double(chi(i, j));
    const auto narrow = [&](int which) {
        for (int i = 2; i <= n - 1; ++i)
            for (int j = 2; j <= m - 1; ++j) chi(i, j) = float(state.chi[which][i + j][j]);
    };

    // Sweeps go two at a time; the second of a pair is thrown away when the first converges
    // or is the last.
    int current = 0;
    for (int sweep_count = 1;; sweep_count += 2) {
        SweepResult results[2];
        sweep_pair(SWEEPS, state, current, n, m, flux_form, results[0], results[1]);
        for (int k = 0; k < 2; ++k) {
            const int which = k == 0 ? current : 1 - current;
            if (display.show_sweep_count)
                display.show_sweep_count(sweep_count + k);
            if (sweep_count + k == FAILING_SWEEP) {
                narrow(which);
                if (display.stop_solver_failed)
                    display.stop_solver_failed();
                return ModelStatus::solver_failed;
            }
            if (converged(results[k], tolerance)) {
                narrow(which);
                return ModelStatus::ok;
            }
        }
        current = 1 - current;
    }
}

void local_helmholtz_coefficients(const GridField& coriolis, int columns, int rows,
                                  float mean_coriolis, GridField& result) {
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            const double ratio = double(coriolis(i, j)) / double(mean_coriolis);
            result(i, j) = coriolis(i, j) > 0.0f && mean_coriolis > 0.0f
                               ? float(HELMHOLTZ_COEFFICIENT * (ratio * ratio))
                               : float(HELMHOLTZ_COEFFICIENT);
        }
    }
}
