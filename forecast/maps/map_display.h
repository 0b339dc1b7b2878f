// The pieces every map is drawn and ended with: the contours of a field, the extremum marks,
// the height and vorticity contours of a forecast map, and the forecaster's turn after a map
// (the menu bar, the print key, the key that ends the run).
#pragma once

#include <string>

#include "forecast/graphics/map_geometry.h"
#include "forecast/graphics/printer_dump.h"
#include "forecast/graphics/stroke_font.h"
#include "forecast/maps/display_settings.h"
#include "forecast/maps/map_contours.h"
#include "forecast/services/virtual_pc.h"
#include "model_grid/grid_field.h"

// draw_contours on field with the geometry, the levels, style and colour of contours, and the
// layout and screen of display.
void draw_field_contours(VirtualPc& pc, const StrokeFonts& fonts, const MapGeometry& geometry,
                         const DisplaySettings& display, MapContours& contours,
                         const GridField& field);

// mark_extrema on field with the geometry and the layout and screen of display.
void mark_field_extrema(VirtualPc& pc, const StrokeFonts& fonts, const MapGeometry& geometry,
                        const DisplaySettings& display, const GridField& field);

// The height contours (when display plots them) and the vorticity contours (when it plots
// them), in that order, with the levels, styles and colours of the screen's forecast maps.
void draw_heights_and_vorticity(VirtualPc& pc, const StrokeFonts& fonts,
                                const MapGeometry& geometry, const DisplaySettings& display,
                                MapContours& contours, const GridField& heights,
                                const GridField& vorticity);

// The forecaster's turn after the analysis (map_hour 0) or a forecast map (12, 24, 36): none
// for the first three of four panels, one key at the 36-hour panel, the menu bar or the
// screen's prompts and a key on a full-size map. "e" ends the program, "p" prints.
void take_forecasters_turn(VirtualPc& pc, const StrokeFonts& fonts, PrinterDump& printer,
                           const DisplaySettings& display, int map_hour);

// Waits for a key (poll_key until it gives one) and returns it.
std::string read_map_key(VirtualPc& pc);

// The menu bar of a full-size map on the 640 x 480 screen, with the world window reset.
void show_map_menu(VirtualPc& pc, const StrokeFonts& fonts, PrinterDump& printer,
                   ScreenMode screen_mode);

// The print key of a map: dumps the screen with the world window reset.
void print_screen(VirtualPc& pc, PrinterDump& printer, ScreenMode screen_mode);
