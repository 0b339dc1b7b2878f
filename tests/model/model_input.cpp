#include "tests/model/model_input.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <stdexcept>

#include "forecast/model/initial_state.h"
#include "model_grid/eta_analysis.h"

ModelInput wave_input() {
    ModelInput input = projection_input();
    constexpr double PI = std::numbers::pi;
    for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
            // Heights fall northward (j grows southward) with a wave of four grid lengths'
            // amplitude in the middle of the grid.
            const double wave =
                90.0 * std::sin(2.0 * PI * (i - 1) / 16.0) * std::sin(PI * (j - 1) / 19.0);
            input.height_analysis(i, j) = float(5450.0 + 22.0 * j + wave);
        }
    }
    input.analysis_parameters = 3.5f;
    return input;
}

std::optional<ModelInput> analysis_input(const std::string& path) {
    try {
        return input_from_eta(read_eta_analysis(path));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void load_input(ModelGrid& grid, const ModelInput& input) {
    if (set_initial_state(grid, ordinary_settings(), input, "input.50R", ForecastDisplay{}) !=
        ModelStatus::ok) {
        throw std::runtime_error("the model refused the input");
    }
}

std::vector<uint8_t> input_file_bytes(const ModelInput& input, int records) {
    ModelInput both = input;
    both.balance_heights = input.height_analysis;
    std::vector<uint8_t> bytes = input_file_bytes(both);
    bytes.resize(size_t(records) * INPUT_RECORD_LENGTH, 0);
    return bytes;
}

RunSettings ordinary_settings() {
    RunSettings s;
    s.map_layout = 1.0f;
    s.plot_heights = 1.0f;
    s.plot_vorticity = 1.0f;
    s.screen_mode = 12.0f;
    s.smooth_every = 3.0f;
    s.allowed_error_growth = 1.0f;
    s.smoothing_parameter = 0.5f;
    s.time_step_seconds = 3600.0f;
    s.initial_field_source = 0.0f;
    return s;
}
