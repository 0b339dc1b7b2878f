// The contour plotter's segments: snapped onto the frame, coloured by the sign of their level,
// drawn and labelled where they meet the frame.
#include "forecast/graphics/contour_segment.h"

#include <cmath>
#include <cstdlib>

#include "forecast/graphics/whole_numbers.h"

namespace {

constexpr float SNAP_X = 2;             // world units
constexpr float SNAP_Y = 3;             // world units
constexpr int EDGE_LABEL_SPACING = 50;  // world units between top and bottom labels

void snap(float& value, int edge, float tolerance) {
    if (std::fabs(double(value) - edge) < tolerance)
        value = static_cast<float>(edge);
}

}  // namespace

ContourDrawing contour_drawing(VirtualPc& pc, const StrokeFonts& fonts, ContourState& state,
                               int frame_x1, int frame_x2, int frame_y1, int frame_y2,
                               float& line_colour, float contour_style, float map_layout,
                               float screen_mode) {
    return {.pc = pc,
            .fonts = fonts,
            .state = state,
            .frame_x1 = frame_x1,
            .frame_x2 = frame_x2,
            .frame_y1 = frame_y1,
            .frame_y2 = frame_y2,
            .line_colour = line_colour,
            .contour_style = contour_style,
            .map_layout = map_layout,
            .screen_mode = screen_mode,
            .inside_x1 = double(frame_x1) + SNAP_X,
            .inside_x2 = double(frame_x2) - SNAP_X,
            .inside_y1 = double(frame_y1) + SNAP_Y,
            .inside_y2 = double(frame_y2) - SNAP_Y};
}

void draw_level_segment(const ContourDrawing& d, float x1, float y1, float x2, float y2,
                        float level) {
    // Each end snaps onto the low edge, then onto the high one. A value more than the tolerance
    // inside both edges is left without the two tests: the rounded difference from an edge
    // cannot come back within the tolerance when the exact one is beyond it, and the value is
    // on neither edge, so no label can start from it.
    bool near_frame = false;
    auto snap_x = [&](float& x) {
        if (!(x > d.inside_x1 && x < d.inside_x2)) {
            near_frame = true;
            snap(x, d.frame_x1, SNAP_X);
            snap(x, d.frame_x2, SNAP_X);
        }
    };
    auto snap_y = [&](float& y) {
        if (!(y > d.inside_y1 && y < d.inside_y2)) {
            near_frame = true;
            snap(y, d.frame_y1, SNAP_Y);
            snap(y, d.frame_y2, SNAP_Y);
        }
    };
    snap_x(x1);
    snap_x(x2);
    snap_y(y1);
    snap_y(y2);

    float& line_colour = d.line_colour;
    if (d.contour_style == 0) {
        if (level > 0 && level < 100)
            line_colour = 9;
        else if (level < 0)
            line_colour = 12;
        else if (level == 0)
            line_colour = 15;
    }

    ContourSegmentRecord record{.x1 = x1,
                                .y1 = y1,
                                .x2 = x2,
                                .y2 = y2,
                                .level = level,
                                .colour = rounded_whole(line_colour),
                                .drawn = true,
                                .pattern = SOLID_LINE};
    if (d.contour_style == 1) {
        if (d.map_layout == 4)
            record.pattern = 0xC000;
        else if (d.map_layout == 1)
            record.pattern = 0xF000;
        else
            record.drawn = false;
    }
    if (record.drawn)
        draw_line(d.pc, x1, y1, x2, y2, record.colour, record.pattern);

    if (d.contour_style != 1 && near_frame) {
        const int frame_x1 = d.frame_x1, frame_x2 = d.frame_x2;
        const int frame_y1 = d.frame_y1, frame_y2 = d.frame_y2;
        // Later rules override earlier ones; the frame positions are exact after snapping.
        auto side_label = [&](float end_y, int px) {
            record.labelled = true;
            record.label_x = static_cast<int16_t>(px);
            record.label_y = rounded_pen(double(end_y) - 12);
        };
        auto edge_label = [&](float end_x, int ty) {
            int16_t tx = rounded_pen(double(end_x) - 10);
            if (std::abs(int(tx) - int(d.state.last_edge_label_x)) > EDGE_LABEL_SPACING) {
                record.labelled = true;
                record.label_x = tx;
                record.label_y = static_cast<int16_t>(ty);
                d.state.last_edge_label_x = tx;
            }
        };
        if (x1 == frame_x1)
            side_label(y1, frame_x1 - 48);
        if (x2 == frame_x1)
            side_label(y2, frame_x1 - 48);
        if (x1 == frame_x2)
            side_label(y1, frame_x2 + 5);
        if (x2 == frame_x2)
            side_label(y2, frame_x2 + 5);
        if (y1 == frame_y1)
            edge_label(x1, frame_y1 - 40);
        if (y2 == frame_y1)
            edge_label(x2, frame_y1 - 40);
        if (y1 == frame_y2)
            edge_label(x1, frame_y2 - 1);
        if (y2 == frame_y2)
            edge_label(x2, frame_y2 - 1);

        if (record.labelled && !d.state.leave_labels_to_caller) {
            int16_t px = record.label_x, py = record.label_y;
            draw_number_label(d.pc, d.fonts, px, py, 2, line_colour, whole_part(level),
                              d.map_layout, d.screen_mode);
        }
    }
    if (d.state.recorder)
        d.state.recorder->push_back(record);
}
