// Where each map goes on the screen: the four quadrant windows of the four-panel layout and
// the full-size window of each screen mode, the placing of the map picture under the frame,
// and the background and title of the three forecast maps.
#pragma once

#include <string>

#include "forecast/graphics/map_geometry.h"
#include "forecast/maps/display_settings.h"
#include "forecast/maps/map_pictures.h"
#include "forecast/maps/screen_table.h"
#include "forecast/services/virtual_pc.h"

enum class MapPanel { top_left, top_right, bottom_left, bottom_right, full_size };

// The panel's world window; full_size is the screen's own (screen_table.h).
WorldRectangle panel_window(MapPanel panel, ScreenMode screen_mode);

// Draws the panel's picture with its top-left corner on the frame's top-left corner, and
// leaves the panel's world window set.
void place_map_background(VirtualPc& pc, const MapGeometry& geometry, const MapPictures& pictures,
                          MapPanel panel, ScreenMode screen_mode);

// The background and title of the 12-, 24- or 36-hour map; a note that is not empty goes under
// a full-size map's title, where the screen's table has a place for it.
void show_forecast_frame(VirtualPc& pc, const MapGeometry& geometry, const MapPictures& pictures,
                         const DisplaySettings& display, int hour, const std::string& note = {});

// set_world_window to a panel's window.
void set_panel_window(VirtualPc& pc, MapPanel panel, ScreenMode screen_mode);
