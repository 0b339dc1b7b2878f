/*
 * Finds a free spot beside the map frame for each contour label, then draws the labels that found
 * one. place_contour_labels has each candidate drawn on a private scratch screen, measure reads
 * back the box of its lit pixels, and that box with a margin is tested against the screen, the
 * frame outline and the boxes already kept. The caller's screen is only read during placing;
 * draw_placed_labels writes to it later through the same draw_label, so what was measured is what
 * appears. Earlier records choose first, so their order decides which label has to move.
 */
#include "verification/map_labels.h"

#include <cmath>

#include "forecast/graphics/whole_numbers.h"

namespace {

// The labels are the plotter's: normal digits on a full-size map of the 640 x 480 screen.
constexpr float LABEL_FORM = 2;     // not the compact digits
constexpr float LABEL_LAYOUT = 1;   // full size
constexpr float LABEL_SCREEN = 12;  // 640 x 480
constexpr int GAP = 1;              // pixels kept free around each label
constexpr int SEARCH_EXTENT = 70;   // pixels around the pen within which a label is drawn
// Moves tried, in world units along the frame edge and out from it, nearest first.
constexpr int ALONG[] = {0, 6, -6, 12, -12, 18, -18, 24, -24};
// These distances form the outer loop: all nine shifts along the edge are tried at one distance
// before the label steps further out, 27 places at most.
constexpr int OUTWARD[] = {0, 6, 12};

void draw_label(VirtualPc& pc, const StrokeFonts& fonts, int16_t x, int16_t y, float value,
                int colour) {
    draw_number_label(pc, fonts, x, y, LABEL_FORM, float(colour), value, LABEL_LAYOUT,
                      LABEL_SCREEN);
}

// The drawn extent of one label; x1 > x2 when it draws nothing on the screen.
PixelBox measure(VirtualPc& scratch, const StrokeFonts& fonts, int16_t x, int16_t y, float value) {
    // Each try needs a blank screen, or pixels of the previous candidate would be counted in this
    // box.
    std::fill(scratch.screen.pixels.begin(), scratch.screen.pixels.end(), uint8_t{0});
    draw_label(scratch, fonts, x, y, value, 15);
    const int cx = int(std::lround(world_to_device_x(scratch, x)));
    const int cy = int(std::lround(world_to_device_y(scratch, y)));
    const int w = scratch.screen.width, h = scratch.screen.height;
    // The box starts inside out, so the first lit pixel sets all four edges. With nothing lit on a
    // 640-pixel-wide screen, x1 = 640 stays above x2 = -1, which the caller tests for.
    PixelBox box{w, h, -1, -1};
    // The search square is cut to the screen: with the pen at pixel column 30, columns 0 to 99 are
    // read.
    for (int py = std::max(0, cy - SEARCH_EXTENT); py < std::min(h, cy + SEARCH_EXTENT); ++py) {
        for (int px = std::max(0, cx - SEARCH_EXTENT); px < std::min(w, cx + SEARCH_EXTENT); ++px) {
            if (scratch.screen.at(px, py) != 0) {
                box.x1 = std::min(box.x1, px), box.x2 = std::max(box.x2, px);
                box.y1 = std::min(box.y1, py), box.y2 = std::max(box.y2, py);
            }
        }
    }
    return box;
}

// Only the candidate is widened; kept boxes are stored as drawn. A box ending at 50 is tested as
// if it ended at 51, so its neighbour starts at 52 or later and pixel 51 stays blank.
PixelBox widened(PixelBox b) {
    return {b.x1 - GAP, b.y1 - GAP, b.x2 + GAP, b.y2 + GAP};
}

}  // namespace

bool boxes_overlap(const PixelBox& a, const PixelBox& b) {
    // Edges belong to the box, hence <=: a box ending at 10 overlaps one starting at 10 but not
    // one starting at 11.
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

bool box_crosses_frame(const PixelBox& box, const PixelBox& frame) {
    if (!boxes_overlap(box, frame))
        return false;
    // A box strictly within the frame touches no pixel of the outline, so a label wholly inside
    // the map passes just as one wholly outside does.
    const bool inside =
        box.x1 > frame.x1 && box.x2 < frame.x2 && box.y1 > frame.y1 && box.y2 < frame.y2;
    return !inside;
}

PixelBox frame_pixel_box(const VirtualPc& pc, const MapGeometry& g) {
    return {int(std::lround(world_to_device_x(pc, float(g.frame_x1)))),
            int(std::lround(world_to_device_y(pc, float(g.frame_y1)))),
            int(std::lround(world_to_device_x(pc, float(g.frame_x2)))),
            int(std::lround(world_to_device_y(pc, float(g.frame_y2))))};
}

std::vector<PlacedLabel> place_contour_labels(const VirtualPc& pc, const StrokeFonts& fonts,
                                              const MapGeometry& g,
                                              const std::vector<ContourSegmentRecord>& records,
                                              int last_free_row) {
    VirtualPc scratch;
    init_virtual_pc(scratch);
    set_video_mode(scratch, pc.video_mode);
    // With the same mode and window, a world position falls on the same pixel of both screens, so
    // the measured boxes hold for pc.
    scratch.window = pc.window;
    const PixelBox frame = frame_pixel_box(pc, g);
    std::vector<PlacedLabel> kept;
    for (const ContourSegmentRecord& r : records) {
        if (!r.labelled)
            continue;
        // Which edge the label stands at, and so which way is along it and which out.
        int along_x = 0, along_y = 0, out_x = 0, out_y = 0;
        // The sides are tested first, so a label beyond a corner slides vertically. Left of the
        // frame, out = 6 and along = -12 move the pen by (-6, -12).
        if (r.label_x < g.frame_x1)
            along_y = 1, out_x = -1;
        else if (r.label_x > g.frame_x2)
            along_y = 1, out_x = 1;
        else if (r.label_y < g.frame_y1)
            along_x = 1, out_y = -1;
        else
            along_x = 1, out_y = 1;
        const float value = whole_part(r.level);
        bool placed = false;
        for (int out : OUTWARD) {
            for (int along : ALONG) {
                const int16_t x = int16_t(r.label_x + along * along_x + out * out_x);
                const int16_t y = int16_t(r.label_y + along * along_y + out * out_y);
                const PixelBox box = measure(scratch, fonts, x, y, value);
                if (box.x1 > box.x2)
                    continue;
                const PixelBox room = widened(box);
                // last_free_row itself is not free: with 400, the widened box may reach row 399
                // and the label's own pixels row 398.
                bool free = room.x1 >= 0 && room.y1 >= 0 && room.x2 < pc.screen.width &&
                            room.y2 < last_free_row && !box_crosses_frame(room, frame);
                for (size_t k = 0; free && k < kept.size(); ++k)
                    free = !boxes_overlap(room, kept[k].box);
                if (free) {
                    kept.push_back({x, y, value, r.colour, box});
                    placed = true;
                    break;
                }
            }
            // The inner break leaves only the shifts along the edge; without this one the label
            // would be placed again at the next distance out.
            if (placed)
                break;
        }
    }
    return kept;
}

void draw_placed_labels(VirtualPc& pc, const StrokeFonts& fonts,
                        const std::vector<PlacedLabel>& labels) {
    for (const PlacedLabel& label : labels)
        draw_label(pc, fonts, label.pen_x, label.pen_y, label.value, label.colour);
}
