// Scores of fields small enough to score by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "verification/scores.h"

namespace {

// A 3 x 3 region (columns and rows 2..4) of a grid, as the tests score it.
const ScoreRegion SMALL = {"small", 2, 4, 2, 4};

GridField field_of(float (*value)(int i, int j)) {
    GridField f;
    for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) f(i, j) = value(i, j);
    }
    return f;
}

}  // namespace

TEST(Scores, ShiftedFieldHasItsBiasAsRmsAndNoGradientError) {
    // e = +10 everywhere: bias 10, RMS 10, and every difference is right, so S1 = 0.
    const GridField a = field_of([](int i, int j) { return 5500.0f + 20.0f * i - 7.0f * j; });
    const GridField f = field_of([](int i, int j) { return 5510.0f + 20.0f * i - 7.0f * j; });
    const MapScores s = score_map(f, a, SMALL);
    EXPECT_EQ(s.bias, 10.0f);
    EXPECT_EQ(s.rms, 10.0f);
    EXPECT_EQ(s.s1, 0.0f);
}

TEST(Scores, CheckerboardErrorHasNoBiasAndAKnownRms) {
    // e = +3 and -3 in a checkerboard over the 9 points (5 plus, 4 minus): bias 3/9, RMS 3.
    const GridField a = field_of([](int, int) { return 5600.0f; });
    const GridField f = field_of([](int i, int j) { return (i + j) % 2 == 0 ? 5603.0f : 5597.0f; });
    const MapScores s = score_map(f, a, SMALL);
    EXPECT_FLOAT_EQ(s.bias, 3.0f / 9.0f);
    EXPECT_EQ(s.rms, 3.0f);
    // The analysis is flat, so every gradient of the forecast is wrong: S1 = 100.
    EXPECT_EQ(s.s1, 100.0f);
}

TEST(Scores, S1OfAForecastWithHalfTheGradients) {
    // a rises 10 m a column, f 5 m: each east difference has |e| = 5 and max = 10, rows are
    // flat, so S1 = 100 * (6 * 5) / (6 * 10) = 50.
    const GridField a = field_of([](int i, int) { return 5000.0f + 10.0f * i; });
    const GridField f = field_of([](int i, int) { return 5000.0f + 5.0f * i; });
    EXPECT_EQ(score_map(f, a, SMALL).s1, 50.0f);
}

TEST(Scores, OnlyPointsAndDifferencesInsideTheRegionCount) {
    const GridField a = field_of([](int, int) { return 5500.0f; });
    GridField f = a;
    f(1, 3) = 9000.0f;  // west of the region
    f(5, 3) = 9000.0f;  // east of it
    f(3, 5) = 9000.0f;  // south of it
    const MapScores s = score_map(f, a, SMALL);
    EXPECT_EQ(s.bias, 0.0f);
    EXPECT_EQ(s.rms, 0.0f);
    EXPECT_TRUE(std::isnan(s.s1));  // neither map has a gradient inside the region
}

TEST(Scores, PointsLeftOutCountNeitherAsPointsNorAsEndsOfADifference) {
    // a rises 10 m a column; f is a but +5 m at (2, 2) and +1000 m at (3, 3), which is left out.
    const GridField a = field_of([](int i, int) { return 5000.0f + 10.0f * i; });
    GridField f = a;
    f(2, 2) += 5.0f;
    f(3, 3) += 1000.0f;
    GridPoints left_out;
    add_point(left_out, 3, 3);
    const MapScores s = score_map(f, a, SMALL, left_out);
    EXPECT_EQ(s.bias, 5.0f / 8.0f);  // over the 8 points kept
    EXPECT_EQ(s.rms, float(std::sqrt(25.0 / 8.0)));
    // The 8 differences with both ends kept: east (2,2)-(3,2) |e| 5 of max 10, three more east
    // ones 0 of 10; south (2,2)-(2,3) |e| 5 of max 5, three more 0 of 0.
    EXPECT_EQ(s.s1, float(100.0 * 10.0 / 45.0));

    for (int i = 2; i <= 4; ++i) {
        for (int j = 2; j <= 4; ++j) add_point(left_out, i, j);
    }
    const MapScores none = score_map(f, a, SMALL, left_out);
    EXPECT_TRUE(std::isnan(none.bias) && std::isnan(none.rms) && std::isnan(none.s1));
}

TEST(Scores, RegionsOfTheStandardGrid) {
    const ScoreRegion interior = interior_region(25, 20);
    const ScoreRegion core = core_region(25, 20);
    EXPECT_EQ(interior.first_column, 2);
    EXPECT_EQ(interior.last_column, 24);
    EXPECT_EQ(interior.first_row, 2);
    EXPECT_EQ(interior.last_row, 19);
    EXPECT_EQ(core.first_column, 5);
    EXPECT_EQ(core.last_column, 20);
    EXPECT_EQ(core.first_row, 5);
    EXPECT_EQ(core.last_row, 15);
}
