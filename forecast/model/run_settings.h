// The nine run settings of KOVRA, single-precision numbers in the order of the settings file
// "KOVRA.d". The driver reads them at start-up; the model reads the five numerical ones, the
// driver the display ones.
#pragma once

#include <optional>
#include <string>

struct RunSettings {
    float map_layout = 0.0f;            // 4 = four panels on one screen, 1 = full-size maps
    float plot_heights = 0.0f;          // 1 = height contours drawn
    float plot_vorticity = 0.0f;        // 1 = vorticity contours drawn
    float screen_mode = 0.0f;           // 2 = 640 x 200, 9 = 640 x 350, 12 = 640 x 480
    float smooth_every = 0.0f;          // time steps between smoothings (1 = every step)
    float allowed_error_growth = 0.0f;  // m per 12 hours, the solver's tolerance
    float smoothing_parameter = 0.0f;   // the smoother's s
    float time_step_seconds = 0.0f;     // s
    float initial_field_source = 0.0f;  // 0 = height analysis, 1 = balance approximation
};

// Nothing when the model can run with these settings, else the refusal: one line naming the
// setting, its value and the values allowed. The driver calls it at start-up and stops with the
// message.
//   time_step_seconds: at least 1 s, and 43200 s (12 hours) a whole number of steps
//   smooth_every: above 0
//   initial_field_source: 0 or 1
std::optional<std::string> check_model_settings(const RunSettings& settings);
