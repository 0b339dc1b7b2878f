// The contour plotter: isolines of one grid field over the map already on the screen, by the
// four-triangle method. Each cell is cut into four triangles meeting at its centre; each
// level that crosses a triangle gives at most one straight segment, which goes at once to
// draw_level_segment (contour_segment.h: snapped onto the frame, coloured, patterned, labelled
// at the frame).
#pragma once

#include <span>

#include "forecast/graphics/contour_segment.h"
#include "forecast/graphics/stroke_font.h"
#include "forecast/services/virtual_pc.h"
#include "model_grid/grid_field.h"

// Contours field over columns first_column..last_column and rows first_row..last_row at
// level_count strictly increasing levels. column_x and row_y are indexed by column and row
// (entry 0 spare). line_colour is the drawing colour, in and out: with contour_style 0 the
// sign colours (9 for 0 < level < 100, 12 below 0, 15 at 0) are written into it.
// contour_style 1: patterned lines (0xF000 for map_layout 1, 0xC000 for 4), no labels; any
// other style: solid lines labelled at the frame.
// Returns false, draws nothing and sets state.error_text to CONTOUR_INPUT_ERROR on invalid
// input: a bound or count not positive, levels not strictly increasing, or a range of
// columns, rows or levels that the field or the tables do not hold.
bool draw_contours(VirtualPc& pc, const StrokeFonts& fonts, ContourState& state,
                   const GridField& field, int last_column, int last_row, int first_column,
                   int first_row, std::span<const float> column_x, std::span<const float> row_y,
                   int level_count, std::span<const float> levels, int frame_x1, int frame_x2,
                   int frame_y1, int frame_y2, float& line_colour, float contour_style,
                   float map_layout, float screen_mode);
