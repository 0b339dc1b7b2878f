/*
 * Runs the step operators and the 36-hour forecast loop and checks the states and the display
 * calls they leave behind. Most tests load the wave input into a ModelGrid, call run_forecast with
 * a display that records into a DisplayLog, and then compare the log or the grid's fields. The
 * callbacks run in the middle of the loop, so some tests replace one to read the grid at that
 * moment or to decide how the loop goes on. A run changes its grid, so tests that compare two runs
 * copy or load the second grid first. Many fields are compared exactly, which makes the order of
 * rounding in the expected values matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "forecast/model/absolute_vorticity.h"
#include "forecast/model/smoother.h"
#include "forecast/model/time_loop.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_input.h"

namespace {

// The step operators on a constant tendency c with all three levels at phi0.
TEST(ModelSteps, ForwardThenLeapfrogOnConstantTendency) {
    // A step adds about 0.01 * 3600 = 36, so the geopotential goes from 55000 to 55036 and then to
    // 55072.
    const float phi0 = 55000.0f, c = 0.01f, dt = 3600.0f;
    ModelGrid grid;
    for (int level = 1; level <= 3; ++level) fill_constant(grid.geopotential[level], phi0);
    fill_constant(grid.geopotential_tendency, c);
    // The steps leave their result in level 3. Level 2 must be copied down before level 3
    // overwrites it, or levels 1 and 2 would both hold the new state.
    auto shift = [&grid] {
        grid.geopotential[1] = grid.geopotential[2];
        grid.geopotential[2] = grid.geopotential[3];
    };
    forward_step(grid, 25, 20, dt);
    shift();
    EXPECT_EQ(grid.geopotential[2](7, 9), float(phi0 + double(c) * dt));
    EXPECT_EQ(grid.geopotential[1](7, 9), phi0);
    // Leapfrog spans two time steps from level 1, which still holds phi0 after the first shift:
    // 55000 + 2 * 36.
    leapfrog_step(grid, 25, 20, dt);
    shift();
    // Opposite corners of the grid, so the steps must cover the boundary points as well as the
    // interior.
    EXPECT_EQ(grid.geopotential[2](1, 1), float(phi0 + 2.0 * c * dt));
    EXPECT_EQ(grid.geopotential[1](25, 20), float(phi0 + double(c) * dt));
}

// GoogleTest builds a new fixture for each test, so changes to the grid, the settings or the log
// do not reach the next test.
class ModelRun : public ::testing::Test {
  protected:
    ModelGrid grid;
    RunSettings settings = ordinary_settings();
    DisplayLog log;

    void SetUp() override { load_input(grid, wave_input()); }
};

struct SaveCase {
    float step;  // s
    // 43200 s divided by the step, for example 43200 / 450 = 96.
    int steps_per_12;
    bool exact_hours;  // forecast_hour reaches 12, 24 and 36 exactly
};

TEST_F(ModelRun, SavesTheStateReachedEveryTwelveHours) {
    // Steps of 1, 1/2, 1/4 and 1/8 hour are exact in binary and add up without error. 1200 s is a
    // third of an hour, which is not, so its hours are compared with a tolerance.
    const SaveCase cases[] = {
        {3600.0f, 12, true}, {1800.0f, 24, true}, {1200.0f, 36, false},
        {900.0f, 48, true},  {450.0f, 96, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("time step " + std::to_string(c.step));
        ModelGrid run;
        load_input(run, wave_input());
        settings.time_step_seconds = c.step;
        DisplayLog record;
        ForecastDisplay display = recording_display(record);
        std::vector<int> save_steps;
        std::vector<float> save_hours;
        const ModelInput initial = wave_input();
        // This replaces the recorder's own callback, so it writes the frame event itself. It reads
        // the grid while the loop waits inside the step, when steps_taken and forecast_hour
        // already count the step just made.
        display.show_forecast_frame = [&](int hour) {
            record.events.push_back("frame " + std::to_string(hour));
            save_steps.push_back(run.steps_taken);
            save_hours.push_back(run.forecast_hour);
            // What is shown is the state reached: level 2 after the shift.
            const GridField& phi = run.geopotential[LEVEL_CURRENT];
            GridField eta;
            absolute_vorticity_of(phi, run.map_factor, 25, 20, run.grid_spacing_squared,
                                  run.mean_coriolis, eta);
            for (int i = 1; i <= 25; ++i) {
                for (int j = 1; j <= 20; ++j) {
                    // 98.016 is ten times 9.8016, so display heights are in tens of metres, while
                    // previous_height is in metres. A failed ASSERT leaves the lambda and not the
                    // test: the run goes on and the failure is still reported.
                    ASSERT_EQ(run.display_heights(i, j), float(double(phi(i, j)) / 98.016f));
                    ASSERT_EQ(run.display_vorticity(i, j), float(double(eta(i, j)) * 1e5));
                    ASSERT_EQ(run.previous_height(i, j), float(double(phi(i, j)) / 9.8016f));
                }
            }
            if (hour == 12) {
                // The first change is measured from the heights as read.
                const float expected =
                    float(-double(initial.height_analysis(4, 7)) + double(phi(4, 7)) / 9.8016f);
                // Index 1 holds the change over the first 12 hours, later minus earlier. The sum
                // is written in this order to round as the stored value does.
                EXPECT_EQ(run.height_change[1](4, 7), expected);
                // Without this check, a change field left at zero could match a forecast that
                // never moved.
                EXPECT_NE(expected, 0.0f);
            }
        };
        ASSERT_EQ(run_forecast(run, settings, classic_scheme(), display), ModelStatus::ok);
        // At 1200 s, for example, the saves fall on steps 36, 72 and 108.
        EXPECT_EQ(save_steps,
                  (std::vector<int>{c.steps_per_12, 2 * c.steps_per_12, 3 * c.steps_per_12}));
        // The hour is reported and the solver run once per time step, whatever its length: 36
        // times at 3600 s and 288 times at 450 s.
        EXPECT_EQ(record.hour_calls, 3 * c.steps_per_12);
        EXPECT_EQ(record.sweeps_per_step.size(), size_t(3 * c.steps_per_12));
        for (int k = 0; k < 3; ++k) {
            if (c.exact_hours) {
                EXPECT_EQ(save_hours[k], 12.0f * (k + 1));
            } else {
                EXPECT_NEAR(save_hours[k], 12.0f * (k + 1), 1e-3f);
            }
        }
        EXPECT_EQ(record.count("wait 0"), 1);
        EXPECT_EQ(record.count("wait 36"), 1);
    }
}

TEST_F(ModelRun, CallsTheDisplayInTheLoopsOrder) {
    settings.smooth_every = 3.0f;
    ASSERT_EQ(run_forecast(grid, settings, classic_scheme(), recording_display(log)),
              ModelStatus::ok);
    // The first pass shows the analysis and waits at hour 0 between its progress text and its
    // hour. The third pass sends SMOOTHING in the place where the others send a blank.
    const std::vector<std::string> start = {"blank", "analysis", "wait 0",    "hour 1.0",
                                            "blank", "hour 2.0", "SMOOTHING", "hour 3.0"};
    ASSERT_GE(log.events.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(log.events.begin(), log.events.begin() + 8), start);
    const std::vector<std::string> end = {"hour 36.0", "frame 36", "wait 36"};
    EXPECT_EQ(std::vector<std::string>(log.events.end() - 3, log.events.end()), end);
    EXPECT_EQ(log.count("SMOOTHING"), 12);  // passes 3, 6, ..., 36
    // Pass 36 is a multiple of 3, so the run ends on a smoothing pass with the counter just reset.
    EXPECT_EQ(grid.steps_since_smoothing, 0.0f);
}

TEST_F(ModelRun, FractionalSmoothingIntervalSmoothsEveryFifthPass) {
    settings.smooth_every = 2.5f;
    ASSERT_EQ(run_forecast(grid, settings, classic_scheme(), recording_display(log)),
              ModelStatus::ok);
    int pass = 0;
    std::vector<int> smoothed_passes;
    // A pass sends either SMOOTHING or a blank, so counting both gives the pass number. The count
    // goes up before the pass is stored, which makes the numbers start at 1.
    for (const auto& e : log.events) {
        if (e == "SMOOTHING" || e == "blank")
            ++pass;
        if (e == "SMOOTHING")
            smoothed_passes.push_back(pass);
    }
    EXPECT_EQ(pass, 36);
    // Whole passes meet the interval of 2.5 at 5, 10 and so on. The run ends at pass 36, before
    // the next one at 40.
    EXPECT_EQ(smoothed_passes, (std::vector<int>{5, 10, 15, 20, 25, 30, 35}));
}

TEST_F(ModelRun, SmoothingEveryPassShowsNoTextAndSmoothsBeforeTheAnalysis) {
    settings.smooth_every = 1.0f;
    // The expected vorticity is worked out on a copy, smoothed first, because the run will change
    // grid itself.
    ModelGrid expected = grid;
    smooth_geopotential(expected, 25, 20, settings.smoothing_parameter);
    absolute_vorticity_of(expected.geopotential[LEVEL_CURRENT], expected.map_factor, 25, 20,
                          expected.grid_spacing_squared, expected.mean_coriolis,
                          expected.absolute_vorticity);
    ForecastDisplay display = recording_display(log);
    display.show_analysis_panel = [&] {
        for (int i = 1; i <= 25; ++i) {
            for (int j = 1; j <= 20; ++j) {
                // Heights as read; vorticity of the smoothed field.
                ASSERT_EQ(grid.display_heights(i, j),
                          float(double(grid.geopotential[1](i, j)) / 98.016f));
                ASSERT_EQ(grid.display_vorticity(i, j),
                          float(double(expected.absolute_vorticity(i, j)) * 1e5));
            }
        }
        log.events.push_back("analysis");
    };
    ASSERT_EQ(run_forecast(grid, settings, classic_scheme(), display), ModelStatus::ok);
    EXPECT_EQ(log.count("SMOOTHING") + log.count("blank"), 0);
    // The comparisons sit inside the callback and would pass unnoticed if it were never called.
    EXPECT_EQ(log.count("analysis"), 1);
}

// What a screen shows of the progress is the display's choice (the driver's screen tables):
// the model reports the same on every screen.
TEST_F(ModelRun, ProgressIsReportedAlikeOnEveryScreen) {
    // Copied before the first run, so that both runs start from the same state.
    ModelGrid other = grid;
    ASSERT_EQ(run_forecast(grid, settings, classic_scheme(), recording_display(log)),
              ModelStatus::ok);
    DisplayLog small_screen;
    RunSettings on_nine = settings;
    on_nine.screen_mode = 9.0f;
    ASSERT_EQ(run_forecast(other, on_nine, classic_scheme(), recording_display(small_screen)),
              ModelStatus::ok);
    // Two empty logs would also be equal; this makes sure there was progress to compare.
    EXPECT_GT(log.count("SMOOTHING") + log.count("blank"), 0);
    EXPECT_EQ(small_screen.events, log.events);
}

TEST_F(ModelRun, UniformZonalFlowStaysUnchangedForThirtySixHours) {
    ModelInput zonal = wave_input();
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            // Heights change by 20 m a row and not along i. With constant Coriolis and map factor
            // the vorticity is the same everywhere, so there is nothing to advect and the heights
            // must stay.
            zonal.height_analysis(i, j) = float(5400 + 20 * j);
            zonal.coriolis(i, j) = 1.0e-4f;
            zonal.map_factor(i, j) = 1.0f;
        }
    }
    load_input(grid, zonal);
    settings.smooth_every = 1000.0f;  // no smoothing within the run
    ASSERT_EQ(run_forecast(grid, settings, classic_scheme(), recording_display(log)),
              ModelStatus::ok);
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            ASSERT_EQ(grid.previous_height(i, j), zonal.height_analysis(i, j)) << i << "," << j;
            ASSERT_NEAR(grid.height_change[3](i, j), 0.0f, 1e-3f);  // m, rounding only
        }
    }
}

TEST_F(ModelRun, SolverFailureStopsTheRunInTheMiddleOfTheStep) {
    // With no error allowed the residual does not get down to the tolerance, so the solver gives
    // up after MAX_SWEEPS + 1 sweeps.
    settings.allowed_error_growth = 0.0f;
    EXPECT_EQ(run_forecast(grid, settings, classic_scheme(), recording_display(log)),
              ModelStatus::solver_failed);
    EXPECT_EQ(log.events.back(), "solver failed");
    // The failure comes before the clock moves: no hour has been shown and forecast_hour is still
    // 0.
    EXPECT_EQ(log.hour_calls, 0);
    EXPECT_EQ(grid.forecast_hour, 0.0f);
    EXPECT_EQ(log.sweeps_per_step, std::vector<int>{MAX_SWEEPS + 1});
}

TEST_F(ModelRun, DisplayCanEndTheLoopAndTheLoopEndsAfterThirtySixHours) {
    ForecastDisplay display = recording_display(log);
    display.show_fields_and_wait = [this](int hour) {
        log.events.push_back("wait " + std::to_string(hour));
        // Asking for the height change maps ends the loop, here at hour 12 after twelve one-hour
        // steps.
        return hour == 12 ? MapContinuation::height_change_maps : MapContinuation::begin_time_steps;
    };
    EXPECT_EQ(run_forecast(grid, settings, classic_scheme(), display), ModelStatus::ok);
    EXPECT_EQ(log.events.back(), "wait 12");
    EXPECT_EQ(log.hour_calls, 12);

    ModelGrid other;
    load_input(other, wave_input());
    DisplayLog never_done;
    ForecastDisplay stubborn = recording_display(never_done);
    // This display never asks to stop, so the loop has to end by itself after 36 steps.
    stubborn.show_fields_and_wait = [](int) { return MapContinuation::next_time_step; };
    EXPECT_EQ(run_forecast(other, settings, classic_scheme(), stubborn), ModelStatus::ok);
    EXPECT_EQ(never_done.hour_calls, 36);
}

TEST_F(ModelRun, EmptyDisplayRunsTheSameForecast) {
    ModelGrid quiet = grid;
    ASSERT_EQ(run_forecast(grid, settings, classic_scheme(), recording_display(log)),
              ModelStatus::ok);
    // No callback is set here, so the forecast must not depend on anything a display does or
    // returns.
    ASSERT_EQ(run_forecast(quiet, settings, classic_scheme(), ForecastDisplay{}), ModelStatus::ok);
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            ASSERT_EQ(quiet.display_heights(i, j), grid.display_heights(i, j));
            ASSERT_EQ(quiet.height_change[2](i, j), grid.height_change[2](i, j));
        }
    }
}

TEST_F(ModelRun, WorksOnTheActiveGridOnly) {
    // Points outside an active grid of 18 x 14, index 0 included, hold NaN: reading any of
    // them would spread into the forecast, writing any would change them.
    ModelGrid small;
    // The size is set before the load, so that the input is loaded for the small grid. The NaN go
    // in after the load, so that nothing it writes can cover them.
    small.grid_columns = 18;
    small.grid_rows = 14;
    load_input(small, wave_input());
    const float nan = std::nanf("");
    auto outside = [&](int i, int j) { return i == 0 || j == 0 || i > 18 || j > 14; };
    for (int i = 0; i <= 25; ++i) {
        for (int j = 0; j <= 20; ++j) {
            if (!outside(i, j))
                continue;
            for (int level = 0; level <= 3; ++level) small.geopotential[level](i, j) = nan;
            small.map_factor(i, j) = nan;
            small.geopotential_tendency(i, j) = nan;
            small.absolute_vorticity(i, j) = nan;
            small.vorticity_advection(i, j) = nan;
            small.previous_height(i, j) = nan;
        }
    }
    ASSERT_EQ(run_forecast(small, settings, classic_scheme(), recording_display(log)),
              ModelStatus::ok);
    for (int i = 0; i <= 25; ++i) {
        for (int j = 0; j <= 20; ++j) {
            if (outside(i, j)) {
                ASSERT_TRUE(std::isnan(small.geopotential[2](i, j))) << i << "," << j;
                ASSERT_TRUE(std::isnan(small.geopotential_tendency(i, j))) << i << "," << j;
                // The display heights were not filled with NaN, so a 0 here shows that the
                // conversion for display did not run past the active grid.
                ASSERT_EQ(small.display_heights(i, j), 0.0f) << i << "," << j;
            } else {
                ASSERT_TRUE(std::isfinite(small.display_heights(i, j))) << i << "," << j;
                ASSERT_TRUE(std::isfinite(small.height_change[3](i, j))) << i << "," << j;
            }
        }
    }
}

TEST_F(ModelRun, RefusedSettingsDoNothing) {
    // 43200 / 1000 = 43.2 is not a whole number of steps. The refusal must come before the first
    // display call.
    settings.time_step_seconds = 1000.0f;
    EXPECT_EQ(run_forecast(grid, settings, classic_scheme(), recording_display(log)),
              ModelStatus::settings_refused);
    EXPECT_TRUE(log.events.empty());
    // The settings are put back in order, so that the 26 columns alone cause the second refusal.
    settings = ordinary_settings();
    grid.grid_columns = 26;
    EXPECT_EQ(run_forecast(grid, settings, classic_scheme(), recording_display(log)),
              ModelStatus::settings_refused);
    EXPECT_TRUE(log.events.empty());
}

}  // namespace
