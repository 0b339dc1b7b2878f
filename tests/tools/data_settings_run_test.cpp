// The shipped settings on the shipped sample: the whole 36-hour run converges with sweeps to
// spare and ends with a plausible 500 hPa field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "forecast/model/grid.h"
#include "forecast/model/initial_state.h"
#include "forecast/model/run_settings.h"
#include "forecast/model/time_loop.h"
#include "model_grid/eta_analysis.h"
#include "tests/tools/data_test_support.h"

namespace {

// Nine lines of a label and a number, read as KOVRA reads them.
RunSettings shipped_settings() {
    DataItems in("KOVRA.d");
    float v[9] = {};
    for (float& value : v) {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_FALSE(in.text().empty());
        value = in.number();
    }
    // The loop stops after nine pairs and would not notice more, so the items are counted
    // separately: 9 labels + 9 numbers = 18.
    EXPECT_EQ(split_items(read_whole_file(data_path("KOVRA.d"))).size(), 18u)
        << "anything after the nine lines";
    // Values are passed by position, so the file's lines must keep the order in which RunSettings
    // takes them.
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
}

// The initial state load_model_fields makes from the sample's height analysis.
void load_sample(ModelGrid& g) {
    // Starts from the analysis source, not from data/102400Z.50R; the DataFiles tests check that
    // the committed file equals what this same conversion gives.
    const ModelInput s = input_from_eta(read_eta_analysis(
        std::string(SOURCE_ROOT) + "/tools/data_sources/analyses/eta_1995102400_grid6_500hpa.txt"));
    ASSERT_EQ(set_initial_state(g, shipped_settings(), s, "102400Z.50R", ForecastDisplay{}),
              ModelStatus::ok);
}

}  // namespace

TEST(ShippedSettings, AreTheDocumentedOnes) {
    const RunSettings s = shipped_settings();
    EXPECT_EQ(s.map_layout, 1.0f);
    EXPECT_EQ(s.plot_heights, 1.0f);
    EXPECT_EQ(s.plot_vorticity, 1.0f);
    EXPECT_EQ(s.screen_mode, 12.0f);
    EXPECT_EQ(s.smooth_every, 3.0f);
    EXPECT_EQ(s.allowed_error_growth, 5.0f);
    EXPECT_EQ(s.smoothing_parameter, 0.5f);
    EXPECT_EQ(s.time_step_seconds, 3600.0f);
    EXPECT_EQ(s.initial_field_source, 0.0f);
    EXPECT_EQ(check_model_settings(s), std::nullopt);
}

TEST(ShippedSettings, RunTheSampleTo36HoursWellWithinTheSweepLimit) {
    ModelGrid grid;
    load_sample(grid);
    int most_sweeps = 0, hours_shown = 0, maps = 0;
    bool failed = false;
    ForecastDisplay display;
    // Keeps the largest count reported in the whole run, so one slow solve is enough to break the
    // limit below.
    display.show_sweep_count = [&](int count) { most_sweeps = std::max(most_sweeps, count); };
    display.show_hour = [&](float) { ++hours_shown; };
    display.stop_solver_failed = [&] { failed = true; };
    // Stands in for the user at each map: hour 0 starts the steps, an hour such as 12 goes on, and
    // 36 asks for the height change maps.
    display.show_fields_and_wait = [&](int hour) {
        ++maps;
        return hour == 0   ? MapContinuation::begin_time_steps
               : hour < 36 ? MapContinuation::next_time_step
                           : MapContinuation::height_change_maps;
    };
    ASSERT_EQ(run_forecast(grid, shipped_settings(), classic_scheme(), display), ModelStatus::ok);
    EXPECT_FALSE(failed);
    // Steps of 3600 seconds make 36 steps in 36 hours, with one hour display expected for each.
    EXPECT_EQ(hours_shown, 36);
    EXPECT_EQ(maps, 4);
    // A bound of 40 out of 70 keeps at least 30 sweeps in reserve.
    EXPECT_LE(most_sweeps, 40) << "the solver needs most of its 70 sweeps";
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 25; ++i) {
            // Grid indices start at 1. ASSERT ends the test at the first bad point instead of
            // reporting up to 500.
            ASSERT_TRUE(std::isfinite(grid.display_heights(i, j)));
            ASSERT_GT(grid.display_heights(i, j), 490.0f) << i << "," << j;
            ASSERT_LT(grid.display_heights(i, j), 620.0f) << i << "," << j;
        }
}
