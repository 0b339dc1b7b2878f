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
#include <utility>

#include "forecast/model/map_fields.h"
#include "forecast/model/tendency_solver.h"
#include "forecast/model/time_step_stages.h"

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

void shift_levels(ModelGrid& grid, int columns, int rows) {
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            grid.geopotential[LEVEL_PREVIOUS](i, j) = grid.geopotential[LEVEL_CURRENT](i, j);
            grid.geopotential[LEVEL_CURRENT](i, j) = grid.geopotential[LEVEL_NEXT](i, j);
        }
    }
}

// Save k (1 at 12 h, 2 at 24 h, 3 at 36 h) of the state reached, geopotential level 2: the
// height changes and heights of the save (map_fields.h), display_vorticity from the absolute
// vorticity of level 2 as the run's vorticity stage shows it (grid.absolute_vorticity is left
// as it was).
void save_forecast_hour(ModelGrid& grid, int k, const VorticityStage& vorticity) {
    const GridField& phi = grid.geopotential[LEVEL_CURRENT];
    save_height_changes(grid, k, phi);
    GridField carried, shown;
    fill_display_vorticity(grid.display_vorticity,
                           vorticity.compute(grid, phi, vorticity.terms, carried, shown),
                           grid.grid_columns, grid.grid_rows);
}

}  // namespace

ModelStatus run_forecast(ModelGrid& grid, const RunSettings& settings, const ForecastScheme& scheme,
                         const ForecastDisplay& display) {
    if (check_model_settings(settings) || check_grid_size(grid.grid_columns, grid.grid_rows)) {
        return ModelStatus::settings_refused;
    }
    const int n = grid.grid_columns;
    const int m = grid.grid_rows;
    const TimeStepStages stages = choose_stages(scheme);
    // With sub-steps the run steps in parts of the settings' step; the hour is shown, and the
    // saves fall, after whole steps of the settings as before.
    const int sub_steps = stages.sub_steps(grid, settings.time_step_seconds);
    const float dt = sub_steps == 1 ? settings.time_step_seconds
                                    : float(double(settings.time_step_seconds) / sub_steps);  // s
    const int steps_per_save =
        sub_steps * int(SECONDS_PER_12_HOURS / double(settings.time_step_seconds));
    GridField helmholtz_space;
    const GridField* helmholtz = stages.helmholtz(grid, helmholtz_space);
    BoundaryState boundary;
    GridField shown_space;
    auto warn = [&grid, &display] {
        if (!display.show_warning)
            return;
        for (const std::string& line : run_warnings(grid.run_checks)) display.show_warning(line);
    };

    for (;;) {
        // The smoothing keeps the cadence of the settings' steps (every smooth_every of them),
        // whatever the sub-steps.
        if (grid.steps_taken % sub_steps == 0)
            stages.smoothing.when_due(grid, settings, display, stages.smoothing);
        const GridField& shown =
            stages.vorticity.compute(grid, grid.geopotential[LEVEL_CURRENT], stages.vorticity.terms,
                                     grid.absolute_vorticity, shown_space);
        fill_display_vorticity(grid.display_vorticity, shown, n, m);

        const bool first_pass = grid.steps_taken == 0;
        if (first_pass) {
            grid.initial_geopotential = grid.geopotential[LEVEL_PREVIOUS];
            // The analysis shows the heights as read, before any smoothing.
            fill_display_heights(grid.display_heights, grid.geopotential[LEVEL_PREVIOUS], n, m);
            if (display.show_analysis_panel)
                display.show_analysis_panel();
            if (fields_and_wait(display, 0) == MapContinuation::height_change_maps) {
                return ModelStatus::ok;
            }
        }

        stages.forcing(grid, n, m, grid.grid_spacing_squared);
        const bool boundary_given = stages.boundary.before_solve(grid, n, m, dt, boundary);
        const ModelStatus solved =
            solve_tendency(grid, n, m, settings.allowed_error_growth, grid.grid_spacing_squared,
                           display, helmholtz, boundary_given, stages.flux_form);
        if (solved != ModelStatus::ok)
            return solved;
        if (first_pass) {
            forward_step(grid, n, m, dt);
        } else {
            leapfrog_step(grid, n, m, dt);
        }
        // The scheme's additions act on the new level; the step spans one time step from the
        // analysis, two in the leapfrog.
        const double span = first_pass ? double(dt) : 2.0 * double(dt);  // s
        stages.damping(grid.geopotential[LEVEL_NEXT], n, m, span);
        stages.boundary.relax(grid, n, m, stages.boundary.zone_rows, span, boundary);
        if (!first_pass)
            stages.time_filter(grid, n, m);
        grid.forecast_hour = float(double(dt) / 3600.0 + double(grid.forecast_hour));
        check_step(grid.run_checks, grid, grid.forecast_hour);
        stages.boundary.keep(grid, boundary);
        shift_levels(grid, n, m);
        ++grid.steps_taken;
        if (display.show_hour && grid.steps_taken % sub_steps == 0)
            display.show_hour(grid.forecast_hour);

        if (grid.steps_taken % steps_per_save == 0) {
            const int k = grid.steps_taken / steps_per_save;
            const int hour = 12 * k;
            save_forecast_hour(grid, k, stages.vorticity);
            if (display.show_forecast_frame)
                display.show_forecast_frame(hour);
            if (k >= 3)
                warn();
            const MapContinuation next = fields_and_wait(display, hour);
            if (next == MapContinuation::height_change_maps || k >= 3) {
                if (k < 3)
                    warn();
                return ModelStatus::ok;
            }
        }
    }
}
