#include <gtest/gtest.h>

#include <cmath>

#include "forecast/model/tendency_solver.h"
#include "tests/model/model_fixtures.h"

namespace {

constexpr double D2 = GRID_SPACING_M * GRID_SPACING_M;  // m2

float varying_map_factor(int i, int j) {
    return float(0.95 + 0.008 * i + 0.004 * j);
}

// The left-hand side of the Helmholtz equation at (i, j), in units of the forcing (s-3).
double helmholtz(const GridField& chi, const GridField& mu, int i, int j) {
    const double mu2 = double(mu(i, j)) * double(mu(i, j));
    const double laplacian = double(chi(i + 1, j)) + chi(i - 1, j) + chi(i, j + 1) + chi(i, j - 1) -
                             4.0 * double(chi(i, j));
    return mu2 / D2 * laplacian - HELMHOLTZ_COEFFICIENT * chi(i, j);
}

// A tendency of a few metres per 12 hours that vanishes on the boundary (m2 s-3).
double known_tendency(int i, int j, int n, int m) {
    const double pi = 3.14159265358979;
    return 0.01 * std::sin(pi * (i - 1) / (n - 1)) * std::sin(2.0 * pi * (j - 1) / (m - 1));
}

// The sweep as it reads, row by row and point by point, every step of each point's update
// rounded where it is stored; returns the number of sweeps, or 0 if 71 were not enough.
int row_by_row_sweeps(GridField& chi, const GridField& forcing, const GridField& mu, int n, int m,
                      float error_growth) {
    const float tolerance = float(double(error_growth) * double(2.315e-05f));
    for (int i = 1; i <= n; ++i) chi(i, 1) = chi(i, m) = 0.0f;
    for (int j = 1; j <= m; ++j) chi(1, j) = chi(n, j) = 0.0f;
    for (int sweep = 1; sweep <= 71; ++sweep) {
        float largest = 0.0f;
        for (int j = 2; j <= m - 1; ++j) {
            for (int i = 2; i <= n - 1; ++i) {
                const double mu2 = double(mu(i, j)) * double(mu(i, j));
                const float c = float((D2 / mu2) * double(8.7e-13f));
                const double s = double(chi(i, j + 1)) + double(chi(i + 1, j)) + chi(i, j - 1);
                const float r = float(s + ((double(chi(i - 1, j)) - (4.0 + c) * chi(i, j)) -
                                           (double(forcing(i, j)) / mu2) * D2));
                const float magnitude = std::fabs(r);
                if (float(double(magnitude) - largest) > 0.0f)
                    largest = magnitude;
                chi(i, j) = float((double(1.7f) / (4.0 + c)) * r + chi(i, j));
            }
        }
        if (sweep <= 70 && !(float(double(largest) - tolerance) > 0.0f))
            return sweep;
    }
    return 0;
}

// With the widest sweeps the processor has (solver_sweeps_test holds the others to them).
TEST(ModelTendencySolver, SweepsGiveTheTendencyOfTheSweepRowByRowOnEveryGridSize) {
    for (auto [n, m] : {std::pair{25, 20}, {10, 10}, {17, 13}, {25, 11}, {12, 20}}) {
        SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(m));
        ModelGrid grid;
        grid.grid_columns = n;
        grid.grid_rows = m;
        fill(grid.map_factor, varying_map_factor);
        fill(grid.vorticity_advection, [](int i, int j) {
            return float(3e-14 * std::sin(0.9 * i) * std::cos(0.7 * j) + 1e-15 * i * j);
        });
        fill(grid.geopotential_tendency, [](int i, int j) { return float(1e-4 * ((i * j) % 7)); });
        GridField expected = grid.geopotential_tendency;
        const int expected_sweeps =
            row_by_row_sweeps(expected, grid.vorticity_advection, grid.map_factor, n, m, 0.05f);
        ASSERT_GT(expected_sweeps, 3);

        DisplayLog log;
        ASSERT_EQ(solve_tendency(grid, n, m, 0.05f, D2, recording_display(log)), ModelStatus::ok);
        EXPECT_EQ(log.sweeps_per_step, std::vector<int>{expected_sweeps});
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= m; ++j) {
                ASSERT_EQ(grid.geopotential_tendency(i, j), expected(i, j)) << i << "," << j;
            }
        }
    }
}

TEST(ModelTendencySolver, NoForcingAndNoFirstGuessReturnsAfterOneSweep) {
    ModelGrid grid;
    fill_constant(grid.map_factor, 1.0f);
    DisplayLog log;
    EXPECT_EQ(solve_tendency(grid, 25, 20, 10.0f, D2, recording_display(log)), ModelStatus::ok);
    EXPECT_EQ(log.sweeps_per_step, std::vector<int>{1});
}

TEST(ModelTendencySolver, ZeroToleranceFailsAfterTheSeventyFirstSweep) {
    ModelGrid grid;
    fill(grid.map_factor, varying_map_factor);
    fill(grid.vorticity_advection, [](int i, int j) { return float(1e-14 * (i - j)); });
    DisplayLog log;
    EXPECT_EQ(solve_tendency(grid, 25, 20, 0.0f, D2, recording_display(log)),
              ModelStatus::solver_failed);
    EXPECT_EQ(log.sweeps_per_step, std::vector<int>{MAX_SWEEPS + 1});
    EXPECT_EQ(log.events, std::vector<std::string>{"solver failed"});
}

TEST(ModelTendencySolver, ResidualThatIsNotANumberNeverConverges) {
    ModelGrid grid;
    fill_constant(grid.map_factor, 1.0f);
    grid.map_factor(7, 7) = 0.0f;  // an input file with a hole in it
    DisplayLog log;
    EXPECT_EQ(solve_tendency(grid, 25, 20, 10.0f, D2, recording_display(log)),
              ModelStatus::solver_failed);
    EXPECT_EQ(log.events, std::vector<std::string>{"solver failed"});
}

TEST(ModelTendencySolver, LargestResidualEqualToTheToleranceEndsTheIteration) {
    // One forced point on a flat start: its residual is the largest of the first sweep, and
    // with a map factor of 1 it is -(F * d2), here the tolerance itself or one step above it.
    const float tolerance = float(1.0 * double(TOLERANCE_FACTOR));
    const float at_tolerance = float(double(tolerance) / D2);
    ASSERT_EQ(float(double(at_tolerance) * D2), tolerance);
    const float above = std::nextafter(at_tolerance, 1.0f);
    ASSERT_GT(float(double(above) * D2), tolerance);
    for (auto [forcing, sweeps] : {std::pair{at_tolerance, 1}, {above, 2}}) {
        ModelGrid grid;
        fill_constant(grid.map_factor, 1.0f);
        grid.vorticity_advection(12, 9) = forcing;
        DisplayLog log;
        EXPECT_EQ(solve_tendency(grid, 25, 20, 1.0f, D2, recording_display(log)), ModelStatus::ok);
        EXPECT_EQ(log.sweeps_per_step, std::vector<int>{sweeps}) << forcing;
    }
}

TEST(ModelTendencySolver, ConvergedTendencySolvesTheHelmholtzEquation) {
    const int n = 25, m = 20;
    ModelGrid grid;
    fill(grid.map_factor, varying_map_factor);
    GridField known;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) known(i, j) = float(known_tendency(i, j, n, m));
    }
    for (int i = 2; i < n; ++i) {
        for (int j = 2; j < m; ++j) {
            grid.vorticity_advection(i, j) = float(helmholtz(known, grid.map_factor, i, j));
        }
    }
    // A first guess with a boundary the solver must clear.
    fill_constant(grid.geopotential_tendency, 0.003f);

    const float error_growth = 1.0f;  // m per 12 h
    DisplayLog log;
    ASSERT_EQ(solve_tendency(grid, n, m, error_growth, D2, recording_display(log)),
              ModelStatus::ok);
    ASSERT_EQ(log.sweeps_per_step.size(), 1u);
    EXPECT_GT(log.sweeps_per_step[0], 5);
    EXPECT_LE(log.sweeps_per_step[0], MAX_SWEEPS);

    const double tolerance = double(error_growth) * double(TOLERANCE_FACTOR);
    const GridField& chi = grid.geopotential_tendency;
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(chi(i, 1), 0.0f);
        EXPECT_EQ(chi(i, m), 0.0f);
    }
    for (int j = 1; j <= m; ++j) {
        EXPECT_EQ(chi(1, j), 0.0f);
        EXPECT_EQ(chi(n, j), 0.0f);
    }
    for (int i = 2; i < n; ++i) {
        for (int j = 2; j < m; ++j) {
            // The residual in the solver's units (those of the tendency) after the last sweep
            // is of the order of the tolerance; the solution is that of the equation.
            const double mu2 = double(grid.map_factor(i, j)) * grid.map_factor(i, j);
            const double residual =
                (helmholtz(chi, grid.map_factor, i, j) - grid.vorticity_advection(i, j)) * D2 / mu2;
            ASSERT_LE(std::fabs(residual), 4.0 * tolerance) << i << "," << j;
            ASSERT_NEAR(chi(i, j), known(i, j), 2e-4) << i << "," << j;
        }
    }

    // Started from its own solution the solver is done in one sweep.
    DisplayLog again;
    ASSERT_EQ(solve_tendency(grid, n, m, error_growth, D2, recording_display(again)),
              ModelStatus::ok);
    EXPECT_EQ(again.sweeps_per_step, std::vector<int>{1});
}

}  // namespace
