// One pass of the loop: smoothing when its turn comes, the absolute vorticity and its display
// copy, the analysis map on the first pass, then the step itself (forcing, tendency, forward or
// leapfrog step, level shift, hour). The saves are decided by the number of steps taken, one
// every 43200 / time_step_seconds steps, so any step that divides 12 hours evenly reaches the
// 12-, 24- and 36-hour maps even where the hour kept in single precision lies a little off.
//
// A save takes the state reached, level 2 after the shift, with the vorticity of that same
// state; the loop's own absolute_vorticity is left alone, so the run goes on exactly as if no
// map had been shown.
#include "forecast/model/time_loop.h"

#include <cmath>

#include "forecast/model/absolute_vorticity.h"
#include "forecast/model/smoother.h"
#include "forecast/model/tendency_solver.h"
#include "forecast/model/vorticity_advection.h"

void forward_step(ModelGrid& grid, int columns, int rows, float time_step_seconds) {
    const double dt = time_step_seconds;
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            grid.geopotential[LEVEL_NEXT](i, j) =
                float(double(grid.geopotential_tendency(i, j)) * dt +
                      double(grid.geopotential[LEVEL_PREVIOUS](i, j)));
        }
    }
}

void leapfrog_step(ModelGrid& grid, int columns, int rows, float time_step_seconds) {
    const double dt = time_step_seconds;
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            grid.geopotential[LEVEL_NEXT](i, j) =
                float((double(grid.geopotential_tendency(i, j)) * dt) * 2.0 +
                      double(grid.geopotential[LEVEL_PREVIOUS](i, j)));
        }
    }
}

namespace {

void fill_display_vorticity(GridField& display, const GridField& eta, int columns, int rows) {
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            display(i, j) = float(double(eta(i, j)) * double(VORTICITY_DISPLAY_SCALE));
        }
    }
}

void fill_display_heights(GridField& display, const GridField& phi, int columns, int rows) {
    for (int i = 1; i <= columns; ++i) {
        for (int j = 1; j <= rows; ++j) {
            display(i, j) = float(double(phi(i, j)) / double(HEIGHT_DISPLAY_DIVISOR));
        }
    }
}

void shift_levels(ModelGrid& grid, int columns, int rows) {
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            grid.geopotential[LEVEL_PREVIOUS](i, j) = grid.geopotential[LEVEL_CURRENT](i, j);
            grid.geopotential[LEVEL_CURRENT](i, j) = grid.geopotential[LEVEL_NEXT](i, j);
        }
    }
}

// Smoothing at the loop top; the display shows or blanks its notice.
void smooth_when_due(ModelGrid& grid, const RunSettings& settings, const ForecastDisplay& display) {
    const int n = grid.grid_columns;
    const int m = grid.grid_rows;
    if (settings.smooth_every == 1.0f) {
        smooth_geopotential(grid, n, m, settings.smoothing_parameter);
        return;
    }
    grid.steps_since_smoothing = float(double(grid.steps_since_smoothing) + 1.0);
    const float q = float(double(grid.steps_since_smoothing) / double(settings.smooth_every));
    const float whole = std::trunc(q);
    const bool due = q == whole;
    if (due) {
        smooth_geopotential(grid, n, m, settings.smoothing_parameter);
        grid.steps_since_smoothing = 0.0f;
    }
    if (display.show_smoothing)
        display.show_smoothing(due);
}

MapContinuation fields_and_wait(const ForecastDisplay& display, int map_hour) {
    if (display.show_fields_and_wait)
        return display.show_fields_and_wait(map_hour);
    if (map_hour == 0)
        return MapContinuation::begin_time_steps;
    return map_hour < 36 ? MapContinuation::next_time_step : MapContinuation::height_change_maps;
}

}  // namespace

void save_forecast_hour(ModelGrid& grid, int k) {
    const int n = grid.grid_columns;
    const int m = grid.grid_rows;
    const GridField& phi = grid.geopotential[LEVEL_CURRENT];
    const double g = GRAVITY;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            grid.height_change[k](i, j) =
                float(-double(grid.previous_height(i, j)) + double(phi(i, j)) / g);
            grid.previous_height(i, j) = float(double(phi(i, j)) / g);
        }
    }
    fill_display_heights(grid.display_heights, phi, n, m);

    GridField eta;
    absolute_vorticity_of(phi, grid.map_factor, n, m, grid.grid_spacing_squared, grid.mean_coriolis,
                          eta);
    fill_display_vorticity(grid.display_vorticity, eta, n, m);
}

ModelStatus run_forecast(ModelGrid& grid, const RunSettings& settings,
                         const ForecastDisplay& display) {
    if (!check_model_settings(settings).empty() ||
        !check_grid_size(grid.grid_columns, grid.grid_rows).empty()) {
        return ModelStatus::settings_refused;
    }
    const int n = grid.grid_columns;
    const int m = grid.grid_rows;
    const float dt = settings.time_step_seconds;  // s
    const int steps_per_save = int(SECONDS_PER_12_HOURS / double(dt));

    for (;;) {
        smooth_when_due(grid, settings, display);
        compute_absolute_vorticity(grid, n, m, grid.grid_spacing_squared, grid.mean_coriolis);
        fill_display_vorticity(grid.display_vorticity, grid.absolute_vorticity, n, m);

        const bool first_pass = grid.steps_taken == 0;
        if (first_pass) {
            // The analysis shows the heights as read, before any smoothing.
            fill_display_heights(grid.display_heights, grid.geopotential[LEVEL_PREVIOUS], n, m);
            if (display.show_analysis_panel)
                display.show_analysis_panel();
            if (fields_and_wait(display, 0) == MapContinuation::height_change_maps) {
                return ModelStatus::ok;
            }
        }

        compute_vorticity_advection(grid, n, m, grid.grid_spacing_squared);
        const ModelStatus solved = solve_tendency(grid, n, m, settings.allowed_error_growth,
                                                  grid.grid_spacing_squared, display);
        if (solved != ModelStatus::ok)
            return solved;
        if (first_pass) {
            forward_step(grid, n, m, dt);
        } else {
            leapfrog_step(grid, n, m, dt);
        }
        grid.forecast_hour = float(double(dt) / 3600.0 + double(grid.forecast_hour));
        shift_levels(grid, n, m);
        ++grid.steps_taken;
        if (display.show_hour)
            display.show_hour(grid.forecast_hour);

        if (grid.steps_taken % steps_per_save == 0) {
            const int k = grid.steps_taken / steps_per_save;
            const int hour = 12 * k;
            save_forecast_hour(grid, k);
            if (display.show_forecast_frame)
                display.show_forecast_frame(hour);
            const MapContinuation next = fields_and_wait(display, hour);
            if (next == MapContinuation::height_change_maps || k >= 3)
                return ModelStatus::ok;
        }
    }
}
