// The common display step that every analysis and forecast map ends with, the key reader of
// the maps, and the contour calls shared with the height-change maps.
#pragma once

#include <string>

#include "forecast/driver/kovra_run.h"
#include "forecast/model/time_loop.h"
#include "model_grid/grid_field.h"

// Height and vorticity contours, the vorticity extremum marks, the fields exported when asked,
// then the forecaster's key or menu. map_hour is 0 for the analysis, else 12, 24 or 36.
MapContinuation show_fields_and_wait(KovraRun& run, int map_hour);

// Waits for a key (poll_key until it gives one) and returns it.
std::string read_map_key(KovraRun& run);

// Sets contour_levels to first + k * step for k = 0..count - 1.
void set_contour_levels(DriverState& driver, float first, float step, int count);

// draw_contours on field with the geometry, levels and contour settings of the run.
void draw_field_contours(KovraRun& run, const GridField& field);

// mark_extrema on field with the geometry and display settings of the run.
void mark_field_extrema(KovraRun& run, const GridField& field);

// The menu bar of a full-size map on the 640 x 480 screen, with the world window reset.
void show_map_menu(KovraRun& run);

// The print key of a map: dumps the screen with the world window reset.
void print_screen(KovraRun& run);

// Ends the program with a non-zero status and a line for standard error, after the screen
// texts of an orderly stop are written.
[[noreturn]] void end_program_failed(VirtualPc& pc, const std::string& message);
