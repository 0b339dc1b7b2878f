#include <gtest/gtest.h>

#include "forecast/model/smoother.h"
#include "tests/model/model_fixtures.h"

namespace {

struct WeightCase {
    float s, edge, side, corner, centre;
};

TEST(ModelSmoother, WeightsAtTheTellingParameters) {
    const WeightCase cases[] = {
        {0.0f, 0.5f, 0.0f, 0.0f, 1.0f},
        {0.5f, 0.25f, 0.125f, 0.0625f, 0.25f},
        {1.0f, 0.0f, 0.0f, 0.25f, 0.0f},
    };
    for (const auto& c : cases) {
        const SmootherWeights w = smoother_weights(c.s);
        EXPECT_EQ(w.edge, c.edge) << "s = " << c.s;
        EXPECT_EQ(w.side, c.side) << "s = " << c.s;
        EXPECT_EQ(w.corner, c.corner) << "s = " << c.s;
        EXPECT_EQ(w.centre, c.centre) << "s = " << c.s;
    }
}

class ModelSmootherOnField : public ::testing::Test {
  protected:
    static constexpr int n = 12;
    static constexpr int m = 9;
    ModelGrid grid;
    GridField before;

    void SetUp() override {
        for (int level = 1; level <= 3; ++level) fill(grid.geopotential[level], test_geopotential);
        before = grid.geopotential[LEVEL_CURRENT];
    }
    float s0(int i, int j) const { return before(i, j); }
    float now(int i, int j) const { return grid.geopotential[LEVEL_CURRENT](i, j); }
    float mean(float p, float q) const { return float((double(p) + double(q)) / 2.0); }
};

TEST_F(ModelSmootherOnField, ZeroKeepsTheInteriorAndAveragesAlongTheBoundary) {
    smooth_geopotential(grid, n, m, 0.0f);
    for (int j = 2; j < m; ++j) {
        for (int i = 2; i < n; ++i) ASSERT_EQ(now(i, j), s0(i, j)) << i << "," << j;
    }
    for (int j = 2; j < m; ++j) {
        EXPECT_EQ(now(1, j), mean(s0(1, j + 1), s0(1, j - 1)));
        EXPECT_EQ(now(n, j), mean(s0(n, j + 1), s0(n, j - 1)));
    }
    for (int i = 2; i < n; ++i) {
        EXPECT_EQ(now(i, 1), mean(s0(i + 1, 1), s0(i - 1, 1)));
        EXPECT_EQ(now(i, m), mean(s0(i + 1, m), s0(i - 1, m)));
    }
    EXPECT_EQ(now(1, 1), mean(s0(1, 2), s0(2, 1)));
    EXPECT_EQ(now(n, 1), mean(s0(n - 1, 1), s0(n, 2)));
    EXPECT_EQ(now(1, m), mean(s0(1, m - 1), s0(2, m)));
    EXPECT_EQ(now(n, m), mean(s0(n - 1, m), s0(n, m - 1)));
}

TEST_F(ModelSmootherOnField, OneTakesTheDiagonalsInsideAndKeepsTheBoundary) {
    smooth_geopotential(grid, n, m, 1.0f);
    for (int j = 2; j < m; ++j) {
        for (int i = 2; i < n; ++i) {
            const double diagonals =
                double(s0(i + 1, j + 1)) + s0(i + 1, j - 1) + s0(i - 1, j + 1) + s0(i - 1, j - 1);
            ASSERT_EQ(now(i, j), float(diagonals * 0.25)) << i << "," << j;
        }
    }
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(now(i, 1), s0(i, 1));
        EXPECT_EQ(now(i, m), s0(i, m));
    }
    for (int j = 1; j <= m; ++j) {
        EXPECT_EQ(now(1, j), s0(1, j));
        EXPECT_EQ(now(n, j), s0(n, j));
    }
}

TEST_F(ModelSmootherOnField, HalfWeighsNinePointsAndLeavesOtherLevelsAndPointsAlone) {
    smooth_geopotential(grid, n, m, 0.5f);
    const int i = 6, j = 4;
    const double expected =
        (double(s0(i + 1, j)) + s0(i, j + 1) + s0(i - 1, j) + s0(i, j - 1)) * 0.125 +
        (double(s0(i + 1, j + 1)) + s0(i + 1, j - 1) + s0(i - 1, j + 1) + s0(i - 1, j - 1)) *
            0.0625 +
        double(s0(i, j)) * 0.25;
    EXPECT_EQ(now(i, j), float(expected));
    EXPECT_EQ(now(1, 5), float((double(s0(1, 6)) + s0(1, 4)) * 0.25 + s0(1, 5) * 0.5));
    // Outside the active grid and on the other levels nothing moves.
    EXPECT_EQ(now(n + 1, 3), s0(n + 1, 3));
    EXPECT_EQ(now(4, m + 1), s0(4, m + 1));
    for (int level : {LEVEL_PREVIOUS, LEVEL_NEXT}) {
        EXPECT_EQ(grid.geopotential[level](i, j), s0(i, j));
    }
}

TEST(ModelSmoother, ConstantFieldStaysConstant) {
    for (float s : {0.0f, 0.3f, 0.5f, 0.77f, 1.0f}) {
        ModelGrid grid;
        fill_constant(grid.geopotential[LEVEL_CURRENT], 55000.0f);
        smooth_geopotential(grid, 25, 20, s);
        for (int i = 1; i <= 25; ++i) {
            for (int j = 1; j <= 20; ++j) {
                ASSERT_NEAR(grid.geopotential[LEVEL_CURRENT](i, j), 55000.0f, 0.01f)
                    << "s = " << s << " at " << i << "," << j;
            }
        }
    }
}

}  // namespace
