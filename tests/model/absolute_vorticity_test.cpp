#include <gtest/gtest.h>

#include "forecast/model/absolute_vorticity.h"
#include "tests/model/model_fixtures.h"

namespace {

constexpr double D2 = GRID_SPACING_M * GRID_SPACING_M;  // m2
constexpr float F_MEAN = 1.0e-4f;                       // s-1

float varying_map_factor(int i, int j) {
    return float(0.9 + 0.01 * i + 0.005 * j);
}

TEST(ModelAbsoluteVorticity, SpacingSquaredIsExact) {
    EXPECT_EQ(D2, 64516000000.0);
}

TEST(ModelAbsoluteVorticity, LinearGeopotentialGivesTheOffsetEverywhere) {
    ModelGrid grid;
    fill(grid.map_factor, varying_map_factor);
    fill(grid.geopotential[LEVEL_CURRENT],
         [](int i, int j) { return float(50000 + 30 * i - 20 * j); });
    absolute_vorticity_of(grid.geopotential[LEVEL_CURRENT], grid.map_factor, 25, 20, D2, F_MEAN,
                          grid.absolute_vorticity);
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) ASSERT_EQ(grid.absolute_vorticity(i, j), 0.0001f);
    }
}

TEST(ModelAbsoluteVorticity, RaisedPointGivesTheFivePointPattern) {
    ModelGrid grid;
    fill(grid.map_factor, varying_map_factor);
    fill_constant(grid.geopotential[LEVEL_CURRENT], 55000.0f);
    const float h = 98.0f;
    grid.geopotential[LEVEL_CURRENT](8, 6) += h;
    absolute_vorticity_of(grid.geopotential[LEVEL_CURRENT], grid.map_factor, 25, 20, D2, F_MEAN,
                          grid.absolute_vorticity);
    auto expected = [](int i, int j, double laplacian) {
        const double mu = varying_map_factor(i, j);
        const float k = float(mu * mu / (double(F_MEAN) * D2));
        return float(double(k) * laplacian + double(0.0001f));
    };
    EXPECT_EQ(grid.absolute_vorticity(8, 6), expected(8, 6, -4.0 * h));
    EXPECT_EQ(grid.absolute_vorticity(9, 6), expected(9, 6, h));
    EXPECT_EQ(grid.absolute_vorticity(7, 6), expected(7, 6, h));
    EXPECT_EQ(grid.absolute_vorticity(8, 5), expected(8, 5, h));
    EXPECT_EQ(grid.absolute_vorticity(8, 7), expected(8, 7, h));
    for (auto [i, j] : {std::pair{7, 5}, {9, 5}, {7, 7}, {9, 7}}) {
        EXPECT_EQ(grid.absolute_vorticity(i, j), 0.0001f) << i << "," << j;
    }
}

TEST(ModelAbsoluteVorticity, BoundaryRepeatsItsInwardNeighbour) {
    const int n = 14, m = 11;
    ModelGrid grid;
    fill(grid.map_factor, varying_map_factor);
    fill(grid.geopotential[LEVEL_CURRENT], test_geopotential);
    absolute_vorticity_of(grid.geopotential[LEVEL_CURRENT], grid.map_factor, n, m, D2, F_MEAN,
                          grid.absolute_vorticity);
    const GridField& eta = grid.absolute_vorticity;
    for (int i = 2; i < n; ++i) {
        EXPECT_EQ(eta(i, 1), eta(i, 2));
        EXPECT_EQ(eta(i, m), eta(i, m - 1));
    }
    for (int j = 2; j < m; ++j) {
        EXPECT_EQ(eta(1, j), eta(2, j));
        EXPECT_EQ(eta(n, j), eta(n - 1, j));
    }
    EXPECT_EQ(eta(1, 1), eta(2, 2));
    EXPECT_EQ(eta(n, m), eta(n - 1, m - 1));
    EXPECT_EQ(eta(n, 1), eta(n - 1, 2));
    EXPECT_EQ(eta(1, m), eta(2, m - 1));
    EXPECT_NE(eta(5, 5), 0.0001f);   // the field is not flat, so the copies mean something
    EXPECT_EQ(eta(n + 1, 3), 0.0f);  // outside the active grid nothing is written
}

}  // namespace
