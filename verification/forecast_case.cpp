#include "forecast_case.h"

#include "forecast/model/initial_state.h"
#include "forecast/model/time_loop.h"
#include "forecast/services/files.h"
#include "verify_error.h"

namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

}  // namespace

ForecastCase run_forecast_case(const RunSettings& settings, int columns, int rows,
                               const std::string& path) {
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
            result.heights[k] = grid.previous_height;
    };

    FileTable files;
    ModelStatus status = ModelStatus::ok;
    try {
        const int file = open_record_file(files, path, INPUT_RECORD_LENGTH);
        status = load_model_fields(grid, settings, files, file, display);
        close_all_files(files);
    } catch (const ServiceError& e) {
        close_all_files(files);
        throw VerifyError(e.what());
    }
    if (status == ModelStatus::settings_refused) {
        throw VerifyError(path + ": the model refuses the run settings or the grid size");
    }
    if (status != ModelStatus::ok) {
        throw VerifyError(path + ": " + refusal);
    }
    result.initial_heights = grid.analysis_height;
    status = run_forecast(grid, settings, display);
    if (status != ModelStatus::ok) {
        throw VerifyError(path + ": " + refusal);
    }
    return result;
}
