// Where each map goes on the screen: the four quadrant windows of the four-panel layout and
// the full-size window of each screen mode, the placing of the map picture under the frame,
// and the background and title of the three forecast maps.
#pragma once

#include "forecast/driver/kovra_run.h"
#include "forecast/driver/screen_table.h"

enum class MapPanel { top_left, top_right, bottom_left, bottom_right, full_size };

// The panel's world window; full_size is the screen's own (screen_table.h).
WorldRectangle panel_window(MapPanel panel, ScreenMode screen_mode);

// Draws the panel's picture with its top-left corner on the frame's top-left corner, and
// leaves the panel's world window set.
void place_map_background(KovraRun& run, MapPanel panel);

// The background and title of the 12-, 24- or 36-hour map.
void show_forecast_frame(KovraRun& run, int hour);

// set_world_window to a panel's window.
void set_panel_window(KovraRun& run, MapPanel panel);
