#include <gtest/gtest.h>

#include "forecast/model/grid.h"
#include "forecast/model/run_settings.h"
#include "tests/model/model_input.h"

namespace {

struct SettingsCase {
    float smooth_every, time_step_seconds, initial_field_source;
    std::string message;  // empty when accepted
};

TEST(ModelSettings, TimeStepSmoothingIntervalAndSourceAreChecked) {
    const std::string step_rule =
        ": the time step must be at least 1 s and divide 12 hours (43200 s) into whole steps, "
        "for example 3600, 1800, 1200, 900 or 600";
    const SettingsCase cases[] = {
        {3.0f, 3600.0f, 0.0f, ""},
        {1.0f, 1200.0f, 1.0f, ""},
        {2.5f, 450.0f, 0.0f, ""},
        {3.0f, 600.0f, 0.0f, ""},
        {3.0f, 1.0f, 0.0f, ""},
        {3.0f, 0.0f, 0.0f, "time_step_seconds is 0" + step_rule},
        {3.0f, -3600.0f, 0.0f, "time_step_seconds is -3600" + step_rule},
        {3.0f, 1000.0f, 0.0f, "time_step_seconds is 1000" + step_rule},
        {3.0f, 0.5f, 0.0f, "time_step_seconds is 0.5" + step_rule},
        {3.0f, 86400.0f, 0.0f, "time_step_seconds is 86400" + step_rule},
        {0.0f, 3600.0f, 0.0f,
         "smooth_every is 0: the smoothing interval must be above 0 time steps (1 smooths "
         "every step)"},
        {-2.0f, 3600.0f, 0.0f,
         "smooth_every is -2: the smoothing interval must be above 0 time steps (1 smooths "
         "every step)"},
        {3.0f, 3600.0f, 2.0f,
         "initial_field_source is 2: it must be 0 (height analysis) or 1 (balance "
         "approximation)"},
        {3.0f, 3600.0f, 0.5f,
         "initial_field_source is 0.5: it must be 0 (height analysis) or 1 (balance "
         "approximation)"},
    };
    for (const auto& c : cases) {
        RunSettings s = ordinary_settings();
        s.smooth_every = c.smooth_every;
        s.time_step_seconds = c.time_step_seconds;
        s.initial_field_source = c.initial_field_source;
        EXPECT_EQ(check_model_settings(s).value_or(""), c.message)
            << c.smooth_every << " " << c.time_step_seconds << " " << c.initial_field_source;
    }
}

TEST(ModelSettings, GridSizeMustFitTheArraysAndTheForcingsCore) {
    EXPECT_EQ(check_grid_size(25, 20).value_or(""), "");
    EXPECT_EQ(check_grid_size(10, 10).value_or(""), "");
    const std::string rule = ": the model grid holds 10 to 25 columns and 10 to 20 rows";
    EXPECT_EQ(check_grid_size(26, 20).value_or(""), "grid size 26 x 20" + rule);
    EXPECT_EQ(check_grid_size(25, 21).value_or(""), "grid size 25 x 21" + rule);
    EXPECT_EQ(check_grid_size(9, 12).value_or(""), "grid size 9 x 12" + rule);
    EXPECT_EQ(check_grid_size(0, 0).value_or(""), "grid size 0 x 0" + rule);
}

}  // namespace
