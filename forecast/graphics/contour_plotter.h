// The contour plotter: isolines of one grid field over the map already on the screen, by the
// four-triangle method. Each cell is cut into four triangles meeting at its centre; each
// level that crosses a triangle gives at most one straight segment, which goes at once to
// draw_contour_segment (snapped onto the frame, coloured, patterned, labelled at the frame).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "forecast/graphics/stroke_font.h"
#include "forecast/services/virtual_pc.h"
#include "model_grid/grid_field.h"

constexpr const char* CONTOUR_INPUT_ERROR = "error in input parameters";

// One segment as draw_contour_segment handed it on (after snapping), for tests and tools.
struct ContourSegmentRecord {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // world units, snapped
    float level = 0;
    int colour = 0;             // the rounded line colour
    bool drawn = true;          // false when the pattern rule draws nothing
    uint16_t pattern = 0xFFFF;  // the line pattern when drawn
    bool labelled = false;
    int16_t label_x = 0, label_y = 0;  // the pen handed to draw_number_label
};

// What the plotter keeps for the whole run. Created once at start-up.
struct ContourState {
    // Pen x of the last level label placed at the top or bottom frame edge; 0 at the start
    // of the run and never reset, so it thins labels across segments and plots alike.
    int16_t last_edge_label_x = 0;
    // CONTOUR_INPUT_ERROR after a call with invalid input, empty after a valid one.
    std::string error_text;
    // When set, every segment is also appended here (tests; nothing in the program sets it).
    std::vector<ContourSegmentRecord>* recorder = nullptr;
};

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

// One segment from (x1, y1) to (x2, y2) on level: snapped onto the frame (2 units in x, 3 in
// y), coloured, drawn and labelled as draw_contours describes. The ends are the caller's
// copies and are snapped in place.
void draw_contour_segment(VirtualPc& pc, const StrokeFonts& fonts, ContourState& state, float x1,
                          float y1, float x2, float y2, float level, int frame_x1, int frame_x2,
                          int frame_y1, int frame_y2, float& line_colour, float contour_style,
                          float map_layout, float screen_mode);
