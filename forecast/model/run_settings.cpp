#include "forecast/model/run_settings.h"

#include <cmath>

#include "forecast/model/grid.h"
#include "forecast/model/number_text.h"

namespace {

// Time steps a forecaster is likely to want, for the message.
constexpr const char* STEP_EXAMPLES = "3600, 1800, 1200, 900 or 600";

}  // namespace

std::optional<std::string> check_model_settings(const RunSettings& settings) {
    const float step = settings.time_step_seconds;  // s
    const double steps_per_12_hours = SECONDS_PER_12_HOURS / double(step);
    // Below one second the step count of a run would outgrow any counter worth keeping.
    if (!(step >= 1.0f) || !std::isfinite(step) ||
        steps_per_12_hours != std::floor(steps_per_12_hours)) {
        return "time_step_seconds is " + number_text(step) +
               ": the time step must be at least 1 s and divide 12 hours (43200 s) into whole "
               "steps, for example " +
               STEP_EXAMPLES;
    }
    if (!(settings.smooth_every > 0.0f) || !std::isfinite(settings.smooth_every)) {
        return "smooth_every is " + number_text(settings.smooth_every) +
               ": the smoothing interval must be above 0 time steps (1 smooths every step)";
    }
    if (settings.initial_field_source != 0.0f && settings.initial_field_source != 1.0f) {
        return "initial_field_source is " + number_text(settings.initial_field_source) +
               ": it must be 0 (height analysis) or 1 (balance approximation)";
    }
    return {};
}
