#include "verification/forecast_case.h"

#include "forecast/model/initial_state.h"
#include "forecast/model/time_loop.h"
#include "verification/verify_error.h"

namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

}  // namespace

void check_initial_heights(const RunSettings& settings, int columns, int rows,
                           const ModelInput& input, const std::string& name) {
    ModelGrid grid;
    grid.grid_columns = columns;
    grid.grid_rows = rows;
    std::string refusal;
    ForecastDisplay display;
    display.stop_unusable_heights = [&](const std::string& first, const std::string& second) {
        refusal = trimmed(first) + " (" + trimmed(second) + ")";
    };
    const ModelStatus status = set_initial_state(grid, settings, input, name, display);
    if (status == ModelStatus::settings_refused) {
        throw VerifyError(name + ": the model refuses the run settings or the grid size");
    }
    if (status != ModelStatus::ok)
        throw VerifyError(name + ": " + refusal);
}

ForecastCase run_forecast_case(const RunSettings& settings, const ForecastScheme& scheme,
                               int columns, int rows, const ModelInput& input,
                               const std::string& name) {
    ForecastCase result;
    ModelGrid grid;
    grid.grid_columns = columns;
    grid.grid_rows = rows;
    std::string refusal;
    ForecastDisplay display;
    display.stop_unusable_heights = [&](const std::string& first, const std::string& second) {
        refusal = trimmed(first) + " (" + trimmed(second) + ")";
    };
    display.stop_solver_failed = [&] { refusal = "relaxation scheme failed convergence test!!!"; };
    // The save of each map has just set previous_height to the heights reached.
    display.show_forecast_frame = [&](int hour) {
        const int k = hour / 12;
        if (k >= 1 && k <= 3)
            result.heights[size_t(k)] = grid.previous_height;
    };

    ModelStatus status = set_initial_state(grid, settings, input, name, display);
    if (status == ModelStatus::settings_refused) {
        throw VerifyError(name + ": the model refuses the run settings or the grid size");
    }
    if (status != ModelStatus::ok)
        throw VerifyError(name + ": " + refusal);
    result.initial_heights = grid.analysis_height;
    display.show_warning = [&](const std::string& warning) { result.warnings.push_back(warning); };
    status = run_forecast(grid, settings, scheme, display);
    if (status != ModelStatus::ok)
        throw VerifyError(name + ": " + refusal);
    return result;
}
