#include "verification/forecast_case.h"

#include <stdexcept>

#include "forecast/hemisphere_display/hemisphere_run.h"
#include "forecast/model/initial_state.h"
#include "forecast/model/time_loop.h"
#include "verification/verify_error.h"

namespace {

// Sets the grid's size and its initial state from input, as a KOVRA run does; the model's
// refusal of the heights, settings or grid size is a VerifyError naming the file. refusal
// receives the text of a later stop of the run.
void start_case(ModelGrid& grid, ForecastDisplay& display, std::string& refusal,
                const RunSettings& settings, int columns, int rows, const ModelInput& input,
                const std::string& name) {
    grid.grid_columns = columns;
    grid.grid_rows = rows;
    display.stop_unusable_heights = [&refusal](const std::string& first,
                                               const std::string& second) {
        refusal = unpadded_message_line(first) + " (" + unpadded_message_line(second) + ")";
    };
    const ModelStatus status = set_initial_state(grid, settings, input, name, display);
    if (status == ModelStatus::settings_refused) {
        throw VerifyError(name + ": the model refuses the run settings or the grid size");
    }
    if (status != ModelStatus::ok)
        throw VerifyError(name + ": " + refusal);
}

}  // namespace

void check_initial_heights(const RunSettings& settings, int columns, int rows,
                           const ModelInput& input, const std::string& name) {
    ModelGrid grid;
    ForecastDisplay display;
    std::string refusal;
    start_case(grid, display, refusal, settings, columns, rows, input, name);
}

ForecastCase run_forecast_case(const RunSettings& settings, const ForecastScheme& scheme,
                               int columns, int rows, const ModelInput& input,
                               const std::string& name) {
    ForecastCase result;
    ModelGrid grid;
    std::string refusal;
    ForecastDisplay display;
    display.stop_solver_failed = [&] { refusal = "relaxation scheme failed convergence test!!!"; };
    // The save of each map has just set previous_height to the heights reached.
    display.show_forecast_frame = [&](int hour) {
        const int k = hour / 12;
        if (k >= 1 && k <= 3)
            result.heights[size_t(k)] = grid.previous_height;
    };

    start_case(grid, display, refusal, settings, columns, rows, input, name);
    result.initial_heights = grid.analysis_height;
    display.show_warning = [&](const std::string& warning) { result.warnings.push_back(warning); };
    if (run_forecast(grid, settings, scheme, display) != ModelStatus::ok)
        throw VerifyError(name + ": " + refusal);
    return result;
}

ForecastCase run_hemisphere_case(const RunSettings& settings, int columns, int rows,
                                 const ModelInput& input, const std::string& name,
                                 const HemisphereAnalysis& start,
                                 const HemisphereSettings& hemisphere, HemispherePoints& at) {
    ForecastCase result;
    ModelGrid grid;
    std::string refusal;
    ForecastDisplay display;
    start_case(grid, display, refusal, settings, columns, rows, input, name);
    result.initial_heights = grid.analysis_height;
    HemisphereModel model;
    try {
        model = start_hemisphere_model(start, hemisphere);
    } catch (const std::invalid_argument& refused) {
        throw VerifyError(hemisphere_companion_name(name) + ": " + refused.what());
    }
    // The sample of each map hour, kept as the display takes it. Only the maps are scored, so
    // the hours between them are not sampled: they keep the last map's sample.
    HemisphereSample kept;
    const HourlySampler sample = [&](int hour, const std::vector<grid_projection::LatLon>& points) {
        while (model.forecast_hour < double(hour)) advance_hemisphere_model(model, 1.0);
        if (at.points.size() != points.size())
            at = hemisphere_points(model, points);
        if (hour % 12 == 0 || kept.height_change_m.size() != points.size())
            kept = sample_hemisphere_model(model, at);
        return kept;
    };
    display.show_forecast_frame = [&](int hour) {
        const int k = hour / 12;
        if (k < 1 || k > 3)
            return;
        const GridSample on_grid = sample_on_grid(
            columns, rows, [&](const std::vector<grid_projection::LatLon>&) { return kept; });
        GridField& heights = result.heights[size_t(k)];
        for (int j = 1; j <= rows; ++j) {
            for (int i = 1; i <= columns; ++i) {
                heights(i, j) = float(double(result.initial_heights(i, j)) +
                                      double(on_grid.height_change_m(i, j)));
            }
        }
    };
    if (drive_hemisphere_display(grid, sample, display) != ModelStatus::ok)
        throw VerifyError(name + ": the model refuses the grid size");
    return result;
}
