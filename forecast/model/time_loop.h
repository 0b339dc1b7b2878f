// The time loop of the forecast: from the analysis to 36 hours with one forward step and then
// leapfrog steps.
//
// Each pass smooths the current geopotential when its turn comes, computes the absolute
// vorticity and its display copy, shows the analysis map on the first pass, and makes one time
// step: the forcing, the tendency solver, the forward or leapfrog step, the level shift and the
// hour. Every 43200 / time_step_seconds steps (12 hours) the state reached is saved for display:
// the 12-hour height change, the forecast heights and the vorticity of that same state; the
// display then draws the map and says how the run goes on.
//
// The model never touches the screen. It reaches the display only through ForecastDisplay, a
// record of functions the driver fills in; tests fill it with recorders. An empty member is
// skipped (show_fields_and_wait then goes on as the run would). The two stop members end the
// program in the driver (end_program closes every file); when one returns, as recorders do,
// the operation that called it returns a status that says the run stopped.
#pragma once

#include <functional>
#include <string>

#include "forecast/model/forecast_scheme.h"
#include "forecast/model/grid.h"
#include "forecast/model/run_settings.h"

// Where the run goes on after the common display step.
enum class MapContinuation {
    begin_time_steps,    // after the analysis map: take the first step
    next_time_step,      // after the 12- or 24-hour map: go on stepping
    height_change_maps,  // after the 36-hour map (or when the display asks): the loop ends
};

// How a model operation ended.
enum class ModelStatus {
    ok,                // done; for run_forecast: the 36-hour map has been shown
    solver_failed,     // the tendency solver did not converge; stop_solver_failed was called
    unusable_heights,  // an initial height was not usable; stop_unusable_heights called
    settings_refused,  // check_model_settings or check_grid_size refuses; nothing was done
};

// The display decides what each screen shows of the progress texts: the model reports each
// of them on every screen.
struct ForecastDisplay {
    // Once a pass at the loop top, when smooth_every is not 1: whether this pass smoothed.
    std::function<void(bool shown)> show_smoothing;

    // After each sweep of the tendency solver, the sweep count of this call (1, 2, ...).
    std::function<void(int sweep_count)> show_sweep_count;

    // After each time step, the forecast_hour reached.
    std::function<void(float forecast_hour)> show_hour;

    // First pass only, after display_heights (level 1 / 98.016, the unsmoothed analysis) and
    // display_vorticity are filled: the analysis map's background and texts (the date title,
    // and where the screen has room the run-parameter block with grid.analysis_gain and
    // grid.analysis_c).
    std::function<void()> show_analysis_panel;

    // After each save (display_heights, display_vorticity and height_change filled): the
    // background and title of the forecast map of that hour (12, 24 or 36).
    std::function<void(int hour)> show_forecast_frame;

    // The common display step after the analysis (map_hour 0) and after each forecast frame
    // (map_hour 12, 24, 36): contours, extremum marks, the forecaster's key or menu. Returns
    // begin_time_steps for hour 0, next_time_step below 36, height_change_maps at 36. Decide
    // by map_hour rather than by grid.forecast_hour: with a step such as 1200 s the hour held
    // in single precision lies a little off 12, 24 or 36 at the saves. height_change_maps
    // returned early ends the loop; the loop ends after the 36-hour map whatever is returned.
    std::function<MapContinuation(int map_hour)> show_fields_and_wait;

    // The solver's orderly stop, right after the last sweep count was shown.
    std::function<void()> stop_solver_failed;

    // The orderly stop on unusable initial heights, with the two lines that say why (made by
    // unusable_heights_message, see initial_state.h).
    std::function<void(const std::string& first_line, const std::string& second_line)>
        stop_unusable_heights;

    // At the end of the loop, once for each warning of the run's checks (run_checks.h): the
    // computational mode or heights out of the plausible range. The screen is not touched.
    std::function<void(const std::string& warning)> show_warning;
};

// geopotential level 3 = tendency * dt + level 1, over the active grid.
void forward_step(ModelGrid& grid, int columns, int rows, float time_step_seconds);
// geopotential level 3 = (tendency * dt) * 2 + level 1, over the active grid.
void leapfrog_step(ModelGrid& grid, int columns, int rows, float time_step_seconds);

// The whole forecast, after set_initial_state, with the scheme's ingredients
// (forecast_scheme.h) chosen once as the stages of each step (time_step_stages.h): returns ok
// after the 36-hour map (or when show_fields_and_wait returns height_change_maps),
// solver_failed when the solver gave up, settings_refused (doing nothing) when the settings or
// grid size would be refused at start-up.
ModelStatus run_forecast(ModelGrid& grid, const RunSettings& settings, const ForecastScheme& scheme,
                         const ForecastDisplay& display);
