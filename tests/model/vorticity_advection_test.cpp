/*
 * Checks the Arakawa Jacobian and the forcing computed from it, on fields whose result follows
 * from simple arithmetic or symmetry. The forcing tests fill the map factor, the absolute
 * vorticity and the current geopotential level of a grid, then call compute_vorticity_advection
 * and read the field it leaves there. The symmetry test calls the Jacobian directly on two
 * separate fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "forecast/model/vorticity_advection.h"
#include "tests/model/model_fixtures.h"

namespace {

constexpr double D2 = GRID_SPACING_M * GRID_SPACING_M;  // m2

// Runs from 0.915 at (1, 1) to 1.25 at (25, 20), so a factor taken from the wrong point changes
// the result.
float varying_map_factor(int i, int j) {
    return float(0.9 + 0.01 * i + 0.005 * j);
}
float wavy_vorticity(int i, int j) {
    return float(1.0e-4 + 3.0e-5 * std::sin(0.7 * i) * std::cos(0.45 * j) + 2.0e-6 * i);
}

TEST(ModelVorticityAdvection, EastwardVorticitySouthwardGeopotentialGivesMinusMuSquaredOverD2) {
    ModelGrid grid;
    fill(grid.map_factor, varying_map_factor);
    fill(grid.absolute_vorticity, [](int i, int) { return float(i); });
    fill(grid.geopotential[LEVEL_CURRENT], [](int, int j) { return float(j); });
    // Centred differences span two grid lengths, 2 in each field here, and the Jacobian returns
    // their product undivided: -(2 * 2) = -4. The division by 4 * D2 follows in the forcing.
    EXPECT_EQ(arakawa_jacobian(grid.absolute_vorticity, grid.geopotential[LEVEL_CURRENT], 7, 7),
              -4.0f);
    compute_vorticity_advection(grid, 25, 20, D2);
    for (int i = 5; i <= 20; ++i) {
        for (int j = 5; j <= 15; ++j) {
            const double mu = varying_map_factor(i, j);
            ASSERT_EQ(grid.vorticity_advection(i, j), float(mu * mu * -4.0 / (D2 * 4.0)))
                << i << "," << j;
        }
    }
}

TEST(ModelVorticityAdvection, EveryPointOutsideTheCoreRepeatsTheNearestCoreValue) {
    // On 10 x 10 the core shrinks to the single point (5, 5), which is why the two corners are
    // compared for difference only when n > 10.
    for (auto [n, m] : {std::pair{25, 20}, {10, 10}, {17, 12}}) {
        ModelGrid grid;
        fill(grid.map_factor, varying_map_factor);
        fill(grid.absolute_vorticity, wavy_vorticity);
        fill(grid.geopotential[LEVEL_CURRENT], test_geopotential);
        fill_constant(grid.vorticity_advection, 99.0f);  // left from an earlier call
        compute_vorticity_advection(grid, n, m, D2);
        const GridField& f = grid.vorticity_advection;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= m; ++j) {
                // With 25 columns the core spans 5 to 20, so column 1 takes its value from column
                // 5 and column 25 from column 20.
                const int ci = std::clamp(i, 5, n - 5);
                const int cj = std::clamp(j, 5, m - 5);
                ASSERT_EQ(f(i, j), f(ci, cj)) << n << "x" << m << " at " << i << "," << j;
            }
        }
        EXPECT_EQ(f(1, 1), f(5, 5));
        EXPECT_EQ(f(n, m), f(n - 5, m - 5));
        if (n > 10) {
            EXPECT_NE(f(5, 5), f(n - 5, m - 5));
        }
        if (n < MAX_GRID_COLUMNS) {
            EXPECT_EQ(f(n + 1, 1), 99.0f) << "outside the active grid nothing is written";
        }
    }
}

TEST(ModelVorticityAdvection, JacobianIsAntisymmetricAndVanishesForEqualFields) {
    GridField a, b;
    fill(a, wavy_vorticity);
    fill(b, [](int i, int j) { return float(2.0e-4 * std::cos(0.3 * i + 0.2 * j) + 1e-5 * j); });
    float largest = 0.0f;
    // The stencil reads neighbours on both sides, so the outermost rows and columns are left out.
    for (int i = 2; i <= 24; ++i) {
        for (int j = 2; j <= 19; ++j) {
            const float ab = arakawa_jacobian(a, b, i, j);
            const float ba = arakawa_jacobian(b, a, i, j);
            largest = std::max(largest, std::fabs(ab));
            // Swapping the fields changes the rounding, so equality holds only within a relative
            // margin; the small absolute term covers values near zero.
            ASSERT_NEAR(ab, -ba, 1e-6f * std::fabs(ab) + 1e-16f) << i << "," << j;
            ASSERT_NEAR(arakawa_jacobian(a, a, i, j), 0.0f, 1e-15f) << i << "," << j;
        }
    }
    EXPECT_GT(largest, 1e-10f);  // the fields do move each other
}

TEST(ModelVorticityAdvection, UniformVorticityGivesNoForcing) {
    ModelGrid grid;
    fill(grid.map_factor, varying_map_factor);
    fill_constant(grid.absolute_vorticity, 1.2e-4f);
    fill(grid.geopotential[LEVEL_CURRENT], test_geopotential);
    compute_vorticity_advection(grid, 25, 20, D2);
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) ASSERT_EQ(grid.vorticity_advection(i, j), 0.0f);
    }
}

}  // namespace
