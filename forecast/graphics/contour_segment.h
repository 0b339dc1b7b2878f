// The segments of the contour plotter (contour_plotter.h), one at a time as the scan finds them.
// Each is snapped onto the frame (an end within 2 units of it in x, or 3 in y, moves onto it),
// takes its colour and pattern from the contour style and is drawn; with the solid styles, an end
// on the frame writes the level beside the frame, at the sides always, at the top and bottom
// only far enough from the last such label. What one segment does to the colour and to the
// labels' state carries over to the next, so the plotter hands them over in the scan's order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forecast/graphics/stroke_font.h"
#include "forecast/services/virtual_pc.h"

constexpr const char* CONTOUR_INPUT_ERROR = "error in input parameters";

// One segment as draw_level_segment handed it on (after snapping), for tests and tools.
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
    // When set, the labels are worked out and recorded but not drawn: the caller places them
    // itself (VERIFY's error maps). KOVRA never sets it.
    bool leave_labels_to_caller = false;
};

// What every segment of one drawing shares: the screen, the fonts, the labels' state, the frame
// and the styles, with the bounds within which an end is too far inside the frame to snap.
struct ContourDrawing {
    VirtualPc& pc;
    const StrokeFonts& fonts;
    ContourState& state;
    int frame_x1, frame_x2, frame_y1, frame_y2;
    float& line_colour;
    float contour_style, map_layout, screen_mode;
    double inside_x1, inside_x2, inside_y1, inside_y2;
};

// The drawing of one plot: the frame (frame_x1..frame_x2, frame_y1..frame_y2, world units), the
// colour in and out and the styles as draw_contours takes them.
ContourDrawing contour_drawing(VirtualPc& pc, const StrokeFonts& fonts, ContourState& state,
                               int frame_x1, int frame_x2, int frame_y1, int frame_y2,
                               float& line_colour, float contour_style, float map_layout,
                               float screen_mode);

// One segment from (x1, y1) to (x2, y2) on level: snapped, coloured, drawn and labelled as
// draw_contours describes.
void draw_level_segment(const ContourDrawing& drawing, float x1, float y1, float x2, float y2,
                        float level);
