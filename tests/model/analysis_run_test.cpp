// A whole forecast from the Eta analysis of 1995-10-24 00 UTC, a closed low over Iowa.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "forecast/model/time_loop.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_input.h"

namespace {

const std::string ANALYSIS_FILE =
    std::string(SOURCE_ROOT) + "/tools/data_sources/analyses/eta_1995102400_grid6_500hpa.txt";

struct Low {
    int i = 0, j = 0;
    float height = 1e9f;
};

// The lowest height of the cut-off low's neighbourhood over the middle of the continent (the
// deeper trough over Hudson Bay lies north of it).
Low find_low(const GridField& heights) {
    Low low;
    for (int i = 10; i <= 22; ++i) {
        for (int j = 9; j <= 16; ++j) {
            if (heights(i, j) < low.height)
                low = {i, j, heights(i, j)};
        }
    }
    return low;
}

TEST(ModelAnalysisRun, StaysFiniteConvergesAndMovesTheLowEast) {
    const auto input = analysis_input(ANALYSIS_FILE);
    ASSERT_TRUE(input) << "no analysis at " << ANALYSIS_FILE;

    ModelGrid grid;
    load_input(grid, *input);
    const Low start = find_low(input->height_analysis);
    EXPECT_GT(start.height, 5000.0f);
    EXPECT_LT(start.height, 5600.0f);

    RunSettings settings = ordinary_settings();
    DisplayLog log;
    ForecastDisplay display = recording_display(log);
    std::vector<Low> lows;
    display.show_forecast_frame = [&](int) {
        GridField heights;  // m
        for (int i = 1; i <= 25; ++i) {
            for (int j = 1; j <= 20; ++j) {
                ASSERT_TRUE(std::isfinite(grid.display_heights(i, j)));
                ASSERT_TRUE(std::isfinite(grid.display_vorticity(i, j)));
                heights(i, j) = grid.display_heights(i, j) * 10.0f;
            }
        }
        lows.push_back(find_low(heights));
    };
    ASSERT_EQ(run_forecast(grid, settings, classic_scheme(), display), ModelStatus::ok);

    ASSERT_EQ(log.sweeps_per_step.size(), 36u);
    std::string sweeps;
    for (int count : log.sweeps_per_step) {
        EXPECT_LE(count, MAX_SWEEPS);
        sweeps += std::to_string(count) + " ";
    }
    RecordProperty("sweeps_per_step", sweeps);
    std::printf("sweeps per step: %s\n", sweeps.c_str());

    ASSERT_EQ(lows.size(), 3u);
    for (const auto& low : lows) {
        std::printf("low at (%d, %d) %.0f m\n", low.i, low.j, double(low.height));
    }
    std::printf("analysis low at (%d, %d) %.0f m\n", start.i, start.j, double(start.height));
    // The cut-off low drifts east with the flow and fills; by 24 hours its centre is no longer
    // the lowest point of the neighbourhood, so it is followed to 12 hours.
    EXPECT_GT(lows[0].i, start.i) << "the low moves east";
    EXPECT_GT(lows[0].height, start.height) << "the low fills";
    // The 500 hPa heights stay in the range of the season.
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            ASSERT_GT(grid.previous_height(i, j), 4800.0f);
            ASSERT_LT(grid.previous_height(i, j), 6200.0f);
            ASSERT_LT(std::fabs(grid.height_change[3](i, j)), 400.0f);
        }
    }
}

}  // namespace
