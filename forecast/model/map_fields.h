// What a forecast map is drawn from, in the arithmetic every model that shows its state on the
// model grid shares (the regional time loop and the hemispheric run): the plotted heights and
// vorticity, the 12-hour height changes of each save, and where the run goes on after a map.
#pragma once

#include "forecast/model/grid.h"
#include "forecast/model/time_loop.h"

// display = eta * VORTICITY_DISPLAY_SCALE (1e-5 s-1) over columns x rows.
void fill_display_vorticity(GridField& display, const GridField& eta, int columns, int rows);
// display = phi / HEIGHT_DISPLAY_DIVISOR (dam) over columns x rows.
void fill_display_heights(GridField& display, const GridField& phi, int columns, int rows);

// Save k (1 at 12 h, 2 at 24 h, 3 at 36 h) of the geopotential phi over the active grid:
// height_change(k) = phi / GRAVITY - previous_height, previous_height = phi / GRAVITY, and
// display_heights from phi.
void save_height_changes(ModelGrid& grid, int k, const GridField& phi);

// The display's answer after the map of map_hour, or, with no show_fields_and_wait, what the
// run does then: begin_time_steps at hour 0, next_time_step below 36, height_change_maps at 36.
MapContinuation fields_and_wait(const ForecastDisplay& display, int map_hour);
