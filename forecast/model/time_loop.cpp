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

#include "forecast/model/absolute_vorticity.h"
#include "forecast/model/boundary_zone.h"
#include "forecast/model/change_smoother.h"
#include "forecast/model/courant_sub_steps.h"
#include "forecast/model/equivalent_barotropic.h"
#include "forecast/model/fourth_order_jacobian.h"
#include "forecast/model/hyperdiffusion.h"
#include "forecast/model/outflow_boundary.h"
#include "forecast/model/smoother.h"
#include "forecast/model/tendency_solver.h"
#include "forecast/model/time_filter.h"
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
void smooth_when_due(ModelGrid& grid, const RunSettings& settings, const ForecastDisplay& display,
                     const ForecastScheme& scheme) {
    const int n = grid.grid_columns;
    const int m = grid.grid_rows;
    const bool of_change = scheme.smoother == SmootherKind::change ||
                           scheme.smoother == SmootherKind::change_scale_selective;
    // The change is smoothed with the plain corners, which take a corner from its two boundary
    // neighbours only: where the boundary is fixed its change is 0 and stays 0. The linear
    // rule is for fields (it keeps a uniform flow); on a change it would draw the corners
    // toward the interior's change and move the fixed boundary.
    const LevelSmoother smooth_field =
        scheme.smoother == SmootherKind::scale_selective ||
                scheme.smoother == SmootherKind::change_scale_selective
            ? smooth_and_desmooth_interior
        : scheme.smoother == SmootherKind::interior ? smooth_interior
        : scheme.corner_rule == CornerRule::linear && !of_change
            ? smooth_geopotential_linear_corners
            : smooth_geopotential;
    // Smoothing the change needs the start, which the loop keeps from its first pass on;
    // before the first step there is no change to smooth.
    auto smooth_current = [&](ModelGrid& g, int columns, int rows, float s) {
        if (!of_change) {
            smooth_field(g, columns, rows, s);
        } else if (g.steps_taken > 0) {
            smooth_change_from_start(g, g.initial_geopotential, columns, rows, s, smooth_field);
        }
    };
    // With both levels, the older level is smoothed too (once there is one), so the leapfrog
    // starts its next step from a pair of the same smoothness and no odd/even step is kicked.
    auto smooth = [&](ModelGrid& g, int columns, int rows, float s) {
        if (scheme.smoother != SmootherKind::current_level && g.steps_taken > 0) {
            std::swap(g.geopotential[LEVEL_PREVIOUS], g.geopotential[LEVEL_CURRENT]);
            smooth_current(g, columns, rows, s);
            std::swap(g.geopotential[LEVEL_PREVIOUS], g.geopotential[LEVEL_CURRENT]);
        }
        smooth_current(g, columns, rows, s);
    };
    if (settings.smooth_every == 1.0f) {
        smooth(grid, n, m, settings.smoothing_parameter);
        return;
    }
    grid.steps_since_smoothing = float(double(grid.steps_since_smoothing) + 1.0);
    const float q = float(double(grid.steps_since_smoothing) / double(settings.smooth_every));
    const float whole = std::trunc(q);
    const bool due = q == whole;
    if (due) {
        smooth(grid, n, m, settings.smoothing_parameter);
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
    save_forecast_hour(grid, k, classic_scheme());
}

void save_forecast_hour(ModelGrid& grid, int k, const ForecastScheme& scheme) {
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
    if (scheme.beta || scheme.local_f_vorticity || scheme.equivalent_barotropic) {
        scheme_absolute_vorticity_of(
            phi, grid.map_factor, grid.coriolis, n, m, grid.grid_spacing_squared,
            grid.mean_coriolis, {scheme.beta, scheme.local_f_vorticity, scheme.flux_form_vorticity},
            eta);
    } else {
        absolute_vorticity_of(phi, grid.map_factor, n, m, grid.grid_spacing_squared,
                              grid.mean_coriolis, eta);
    }
    fill_display_vorticity(grid.display_vorticity, eta, n, m);
}

ModelStatus run_forecast(ModelGrid& grid, const RunSettings& settings,
                         const ForecastDisplay& display) {
    return run_forecast(grid, settings, classic_scheme(), display);
}

ModelStatus run_forecast(ModelGrid& grid, const RunSettings& settings, const ForecastScheme& scheme,
                         const ForecastDisplay& display) {
    if (!check_model_settings(settings).empty() ||
        !check_grid_size(grid.grid_columns, grid.grid_rows).empty()) {
        return ModelStatus::settings_refused;
    }
    const int n = grid.grid_columns;
    const int m = grid.grid_rows;
    // With sub-steps the run steps in parts of the settings' step; the hour is shown, and the
    // saves fall, after whole steps of the settings as before.
    const int sub_steps =
        scheme.courant_sub_steps ? courant_sub_steps(grid, settings.time_step_seconds) : 1;
    const float dt = sub_steps == 1 ? settings.time_step_seconds
                                    : float(double(settings.time_step_seconds) / sub_steps);  // s
    const int steps_per_save =
        sub_steps * int(SECONDS_PER_12_HOURS / double(settings.time_step_seconds));
    GridField helmholtz;
    if (scheme.local_f_helmholtz)
        local_helmholtz_coefficients(grid.coriolis, n, m, grid.mean_coriolis, helmholtz);
    BoundaryFlow flow;
    GridField older_level;  // m2 s-2, the level before the previous one (radiation condition)
    auto warn = [&grid, &display] {
        if (!display.show_warning)
            return;
        for (const std::string& line : run_warnings(grid.run_checks)) display.show_warning(line);
    };

    for (;;) {
        // The smoothing keeps the cadence of the settings' steps (every smooth_every of them),
        // whatever the sub-steps.
        if (scheme.smoother != SmootherKind::off && grid.steps_taken % sub_steps == 0)
            smooth_when_due(grid, settings, display, scheme);
        if (scheme.equivalent_barotropic) {
            // The forcing carries the relative vorticity weighted, the map shows it as it is.
            GridField shown;
            scheme_absolute_vorticity_of(grid.geopotential[LEVEL_CURRENT], grid.map_factor,
                                         grid.coriolis, n, m, grid.grid_spacing_squared,
                                         grid.mean_coriolis,
                                         {scheme.beta, scheme.local_f_vorticity,
                                          scheme.flux_form_vorticity, EQUIVALENT_BAROTROPIC_FACTOR},
                                         grid.absolute_vorticity, &shown);
            fill_display_vorticity(grid.display_vorticity, shown, n, m);
        } else if (scheme.beta || scheme.local_f_vorticity) {
            scheme_absolute_vorticity_of(
                grid.geopotential[LEVEL_CURRENT], grid.map_factor, grid.coriolis, n, m,
                grid.grid_spacing_squared, grid.mean_coriolis,
                {scheme.beta, scheme.local_f_vorticity, scheme.flux_form_vorticity},
                grid.absolute_vorticity);
            fill_display_vorticity(grid.display_vorticity, grid.absolute_vorticity, n, m);
        } else {
            compute_absolute_vorticity(grid, n, m, grid.grid_spacing_squared, grid.mean_coriolis);
            fill_display_vorticity(grid.display_vorticity, grid.absolute_vorticity, n, m);
        }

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

        if (scheme.jacobian == JacobianOrder::fourth) {
            compute_vorticity_advection_fourth_order(grid, n, m, grid.grid_spacing_squared,
                                                     scheme.forcing);
        } else if (scheme.forcing == ForcingArea::everywhere) {
            compute_vorticity_advection_everywhere(grid, n, m, grid.grid_spacing_squared);
        } else {
            compute_vorticity_advection(grid, n, m, grid.grid_spacing_squared);
        }
        // Where the flow leaves, the boundary's tendency by the radiation condition (from the
        // third step on, once there are three levels to measure the speed from); elsewhere 0.
        const bool radiating = scheme.open_outflow && grid.steps_taken >= 2;
        if (radiating) {
            radiate_boundary(older_level, grid.geopotential[LEVEL_PREVIOUS],
                             grid.geopotential[LEVEL_CURRENT], n, m, dt, grid.geopotential_tendency,
                             flow);
        } else if (scheme.zone_at_inflow_only) {
            mark_outflow(grid.geopotential[LEVEL_CURRENT], n, m, flow);
        }
        const GridField* coefficients = scheme.local_f_helmholtz ? &helmholtz : nullptr;
        const ModelStatus solved =
            solve_tendency(grid, n, m, settings.allowed_error_growth, grid.grid_spacing_squared,
                           display, coefficients, radiating, scheme.flux_form_vorticity);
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
        if (scheme.hyperdiffusion)
            apply_hyperdiffusion(grid.geopotential[LEVEL_NEXT], n, m, span);
        if (scheme.boundary_zone_rows > 0 && scheme.zone_at_inflow_only) {
            relax_boundary_zone_at_inflow(grid.geopotential[LEVEL_NEXT], grid.initial_geopotential,
                                          n, m, scheme.boundary_zone_rows, span, flow);
        } else if (scheme.boundary_zone_rows > 0) {
            relax_boundary_zone(grid.geopotential[LEVEL_NEXT], grid.initial_geopotential, n, m,
                                scheme.boundary_zone_rows, span);
        }
        if (!first_pass)
            apply_time_filter(grid, n, m, scheme.time_filter);
        grid.forecast_hour = float(double(dt) / 3600.0 + double(grid.forecast_hour));
        check_step(grid.run_checks, grid, grid.forecast_hour);
        if (scheme.open_outflow)
            older_level = grid.geopotential[LEVEL_PREVIOUS];
        shift_levels(grid, n, m);
        ++grid.steps_taken;
        if (display.show_hour && grid.steps_taken % sub_steps == 0)
            display.show_hour(grid.forecast_hour);

        if (grid.steps_taken % steps_per_save == 0) {
            const int k = grid.steps_taken / steps_per_save;
            const int hour = 12 * k;
            save_forecast_hour(grid, k, scheme);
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
