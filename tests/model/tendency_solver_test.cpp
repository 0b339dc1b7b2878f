#include <gtest/gtest.h>

#include <cmath>

#include "model_fixtures.h"
#include "tendency_solver.h"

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

TEST(ModelTendencySolver, NoForcingAndNoFirstGuessReturnsAfterOneSweep) {
    ModelGrid grid;
    fill_constant(grid.map_factor, 1.0f);
    DisplayLog log;
    EXPECT_EQ(solve_tendency(grid, 25, 20, 10.0f, D2, 12.0f, recording_display(log)),
              ModelStatus::ok);
    EXPECT_EQ(log.sweeps_per_step, std::vector<int>{1});
}

TEST(ModelTendencySolver, ZeroToleranceFailsAfterTheSeventyFirstSweep) {
    ModelGrid grid;
    fill(grid.map_factor, varying_map_factor);
    fill(grid.vorticity_advection, [](int i, int j) { return float(1e-14 * (i - j)); });
    DisplayLog log;
    EXPECT_EQ(solve_tendency(grid, 25, 20, 0.0f, D2, 12.0f, recording_display(log)),
              ModelStatus::solver_failed);
    EXPECT_EQ(log.sweeps_per_step, std::vector<int>{MAX_SWEEPS + 1});
    EXPECT_EQ(log.events, std::vector<std::string>{"solver failed"});
}

TEST(ModelTendencySolver, ResidualThatIsNotANumberNeverConverges) {
    ModelGrid grid;
    fill_constant(grid.map_factor, 1.0f);
    grid.map_factor(7, 7) = 0.0f;  // an input file with a hole in it
    DisplayLog log;
    EXPECT_EQ(solve_tendency(grid, 25, 20, 10.0f, D2, 12.0f, recording_display(log)),
              ModelStatus::solver_failed);
    EXPECT_EQ(log.events, std::vector<std::string>{"solver failed"});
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
    ASSERT_EQ(solve_tendency(grid, n, m, error_growth, D2, 9.0f, recording_display(log)),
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
    ASSERT_EQ(solve_tendency(grid, n, m, error_growth, D2, 9.0f, recording_display(again)),
              ModelStatus::ok);
    EXPECT_EQ(again.sweeps_per_step, std::vector<int>{1});
}

}  // namespace
