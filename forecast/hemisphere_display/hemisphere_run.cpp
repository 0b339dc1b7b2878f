#include "forecast/hemisphere_display/hemisphere_run.h"

namespace {

constexpr int LAST_HOUR = 36;
constexpr int HOURS_PER_SAVE = 12;

MapContinuation fields_and_wait(const ForecastDisplay& display, int map_hour) {
    if (display.show_fields_and_wait)
        return display.show_fields_and_wait(map_hour);
    if (map_hour == 0)
        return MapContinuation::begin_time_steps;
    return map_hour < LAST_HOUR ? MapContinuation::next_time_step
                                : MapContinuation::height_change_maps;
}

// The state reached: level 2 = the start's geopotential + GRAVITY * change, and the sampled
// absolute vorticity.
void take_state(ModelGrid& grid, const GridSample& sample) {
    const double g = GRAVITY;
    for (int j = 1; j <= grid.grid_rows; ++j) {
        for (int i = 1; i <= grid.grid_columns; ++i) {
            grid.geopotential[LEVEL_CURRENT](i, j) = float(
                double(grid.initial_geopotential(i, j)) + double(sample.height_change_m(i, j)) * g);
            grid.absolute_vorticity(i, j) = sample.absolute_vorticity_s(i, j);
        }
    }
}

void fill_display_vorticity(ModelGrid& grid) {
    for (int j = 1; j <= grid.grid_rows; ++j) {
        for (int i = 1; i <= grid.grid_columns; ++i) {
            grid.display_vorticity(i, j) =
                float(double(grid.absolute_vorticity(i, j)) * double(VORTICITY_DISPLAY_SCALE));
        }
    }
}

void fill_display_heights(ModelGrid& grid, const GridField& phi) {
    for (int i = 1; i <= grid.grid_columns; ++i) {
        for (int j = 1; j <= grid.grid_rows; ++j) {
            grid.display_heights(i, j) = float(double(phi(i, j)) / double(HEIGHT_DISPLAY_DIVISOR));
        }
    }
}

// Save k of the state reached, in the arithmetic of run_forecast's save.
void save_forecast_hour(ModelGrid& grid, int k) {
    const GridField& phi = grid.geopotential[LEVEL_CURRENT];
    const double g = GRAVITY;
    for (int i = 1; i <= grid.grid_columns; ++i) {
        for (int j = 1; j <= grid.grid_rows; ++j) {
            grid.height_change[k](i, j) =
                float(-double(grid.previous_height(i, j)) + double(phi(i, j)) / g);
            grid.previous_height(i, j) = float(double(phi(i, j)) / g);
        }
    }
    fill_display_heights(grid, phi);
    fill_display_vorticity(grid);
}

}  // namespace

ModelStatus drive_hemisphere_display(ModelGrid& grid, const HourlySampler& sample,
                                     const ForecastDisplay& display) {
    if (check_grid_size(grid.grid_columns, grid.grid_rows))
        return ModelStatus::settings_refused;
    const auto at = [&](int hour) {
        return sample_on_grid(grid.grid_columns, grid.grid_rows,
                              [&](const std::vector<grid_projection::LatLon>& points) {
                                  return sample(hour, points);
                              });
    };
    // The analysis: the heights as read, the vorticity of the start.
    grid.initial_geopotential = grid.geopotential[LEVEL_PREVIOUS];
    take_state(grid, at(0));
    fill_display_vorticity(grid);
    fill_display_heights(grid, grid.geopotential[LEVEL_PREVIOUS]);
    if (display.show_analysis_panel)
        display.show_analysis_panel();
    if (fields_and_wait(display, 0) == MapContinuation::height_change_maps)
        return ModelStatus::ok;

    for (int hour = 1; hour <= LAST_HOUR; ++hour) {
        take_state(grid, at(hour));
        grid.forecast_hour = float(hour);
        grid.steps_taken = hour;
        if (display.show_hour)
            display.show_hour(grid.forecast_hour);
        if (hour % HOURS_PER_SAVE != 0)
            continue;
        const int k = hour / HOURS_PER_SAVE;
        save_forecast_hour(grid, k);
        if (display.show_forecast_frame)
            display.show_forecast_frame(hour);
        if (fields_and_wait(display, hour) == MapContinuation::height_change_maps)
            return ModelStatus::ok;
    }
    return ModelStatus::ok;
}

ModelStatus run_hemisphere_forecast(ModelGrid& grid, const HemisphereAnalysis& analysis,
                                    const HemisphereSettings& settings,
                                    const ForecastDisplay& display) {
    if (check_grid_size(grid.grid_columns, grid.grid_rows))
        return ModelStatus::settings_refused;
    HemisphereModel model = start_hemisphere_model(analysis, settings);
    HemispherePoints at;  // the grid's points, the same at every hour
    const HourlySampler sample = [&model, &at](int hour,
                                               const std::vector<grid_projection::LatLon>& points) {
        while (model.forecast_hour < double(hour)) advance_hemisphere_model(model, 1.0);
        if (at.points.size() != points.size())
            at = hemisphere_points(model, points);
        return sample_hemisphere_model(model, at);
    };
    return drive_hemisphere_display(grid, sample, display);
}
