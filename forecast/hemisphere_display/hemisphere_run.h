// The hemispheric forecast shown as the regional one is: run_hemisphere_forecast takes the
// place of run_forecast after set_initial_state and calls the same ForecastDisplay members in
// the same order, so the same panels, maps, printouts, height-change maps and export come out.
//
// The model steps an hour at a time and is sampled at the grid's points after every hour:
// the geopotential of the state reached is the start's (level 1 as set_initial_state left it)
// plus GRAVITY times the sampled height change, and the absolute vorticity the sampled one. At
// 12, 24 and 36 hours that state is saved for display as run_forecast saves its own (the
// 12-hour height change, previous_height, the heights in dam and the vorticity in 1e-5 s-1).
// The hemispheric model has no solver and no smoothing, so show_smoothing, show_sweep_count
// and the stops are never called; nor is show_warning, the regional run's checks being of the
// regional model.
#pragma once

#include "forecast/hemisphere/hemisphere_forecast.h"
#include "forecast/hemisphere_display/grid_sample.h"
#include "forecast/model/grid.h"
#include "forecast/model/time_loop.h"

// Returns ok after the 36-hour map (or when show_fields_and_wait returns height_change_maps),
// settings_refused (doing nothing) for a grid size the model grid refuses. Throws
// std::invalid_argument, with the hemispheric model's line, when it refuses the analysis.
ModelStatus run_hemisphere_forecast(ModelGrid& grid, const HemisphereAnalysis& analysis,
                                    const HemisphereSettings& settings,
                                    const ForecastDisplay& display);

// The same run with the model's sampler in the hands of the caller: sample(hour, points) gives
// the state at hour (0 to 36, whole hours) after the run has reached it.
using HourlySampler =
    std::function<HemisphereSample(int hour, const std::vector<grid_projection::LatLon>& points)>;
ModelStatus drive_hemisphere_display(ModelGrid& grid, const HourlySampler& sample,
                                     const ForecastDisplay& display);
