// Successive over-relaxation, point by point in place: each new tendency is used at once by
// the points after it in the sweep. The residual R is in units of the tendency times d2/m2
// over the grid's step, and its largest magnitude in a sweep is compared with the tolerance
// directly. The boundary is cleared once per call; the interior starts from what the last call
// left (or the first guess from the input file), which is why a few sweeps usually do.
// A sweep with a residual that is not a finite number never counts as converged: a field that
// has blown up, or a map factor of 0 in the input, ends in the solver's failure message
// rather than in maps of nothing.
#include "forecast/model/tendency_solver.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Rows relaxed side by side in a sweep (see sweep below).
constexpr int SWEEP_BAND_ROWS = 6;

// What a sweep needs of each point but the tendency itself does not change from sweep to
// sweep; it is formed once per call, with the same roundings as in the sweep.
struct PointTerms {
    double centre;      // 4 + c
    double relaxation;  // 1.7 / (4 + c)
    double forcing;     // (F / m2) * d2
};
using PointTable = std::array<std::array<PointTerms, MAX_GRID_ROWS + 1>, MAX_GRID_COLUMNS + 1>;

// The largest residual magnitude of a sweep, and whether every residual was a number.
struct SweepResult {
    float largest_residual = 0.0f;
    bool residuals_finite = true;  // a NaN would slip past every comparison
};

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

void form_point_terms(PointTable& terms, const ModelGrid& grid, int n, int m, double d2,
                      const GridField* helmholtz) {
    const double relaxation = OVER_RELAXATION;
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            const double lambda =
                helmholtz == nullptr ? HELMHOLTZ_COEFFICIENT : double((*helmholtz)(i, j));
            const double mu = grid.map_factor(i, j);
            const double mu2 = mu * mu;
            const float c = float((d2 / mu2) * lambda);
            terms[i][j] = {4.0 + double(c), relaxation / (4.0 + double(c)),
                           (double(grid.vorticity_advection(i, j)) / mu2) * d2};
        }
    }
}

// The tendency during a call, held in double: every value is a float widened, exactly, so
// the sweep reads its neighbours without converting them again and again; the field itself is
// written back once the call ends.
using WideField = std::array<std::array<double, MAX_GRID_ROWS + 1>, MAX_GRID_COLUMNS + 1>;

// One point of a sweep: its residual (returned) and its relaxed tendency, rounded to float
// where the field stores it.
float relax_point(WideField& chi, const PointTerms& t, int i, int j) {
    const double neighbours = chi[i][j + 1] + chi[i + 1][j] + chi[i][j - 1];
    const float residual = float(neighbours + ((chi[i - 1][j] - t.centre * chi[i][j]) - t.forcing));
    chi[i][j] = double(float(t.relaxation * double(residual) + chi[i][j]));
    return residual;
}

// One sweep over the interior. It runs over bands of rows as a wavefront: within a band,
// each row is one point behind the row above it. A point reads its western and northern
// neighbours after they are relaxed and its eastern and southern ones before, exactly as in a
// sweep row by row, so every tendency comes out the same; but the rows of a band do not wait
// on each other, and the processor overlaps them. The largest residual of a sweep does not
// depend on the order in which the points are met.
SweepResult sweep(WideField& chi, const PointTable& terms, int n, int m) {
    SweepResult result;
    for (int band = 2; band <= m - 1; band += SWEEP_BAND_ROWS) {
        const int band_rows = std::min(SWEEP_BAND_ROWS, m - band);
        for (int front = 2; front <= n - 2 + band_rows; ++front) {
            // Row band + r is at column front - r, within 2..n - 1.
            const int first = std::max(0, front - (n - 1));
            const int last = std::min(band_rows - 1, front - 2);
            for (int r = first; r <= last; ++r) {
                const int i = front - r, j = band + r;
                const float residual = relax_point(chi, terms[i][j], i, j);
                result.residuals_finite = result.residuals_finite && std::isfinite(residual);
                // |R| - r_max, stored, is above 0 exactly when |R| > r_max (a difference of
                // two floats never rounds to 0), and a NaN takes neither form: std::max is
                // that test.
                result.largest_residual = std::max(result.largest_residual, std::fabs(residual));
            }
        }
    }
    return result;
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
                           const GridField* helmholtz) {
    const int n = columns;
    const int m = rows;
    GridField& chi = grid.geopotential_tendency;
    const float tolerance = float(double(allowed_error_growth) * double(TOLERANCE_FACTOR));

    clear_boundary(chi, n, m);
    PointTable terms;
    form_point_terms(terms, grid, n, m, grid_spacing_squared, helmholtz);
    WideField wide;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) wide[i][j] = double(chi(i, j));
    const auto narrow = [&] {
        for (int i = 2; i <= n - 1; ++i)
            for (int j = 2; j <= m - 1; ++j) chi(i, j) = float(wide[i][j]);
    };

    for (int sweep_count = 1;; ++sweep_count) {
        const SweepResult result = sweep(wide, terms, n, m);
        if (display.show_sweep_count)
            display.show_sweep_count(sweep_count);
        if (sweep_count == FAILING_SWEEP) {
            narrow();
            if (display.stop_solver_failed)
                display.stop_solver_failed();
            return ModelStatus::solver_failed;
        }
        if (converged(result, tolerance)) {
            narrow();
            return ModelStatus::ok;
        }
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
