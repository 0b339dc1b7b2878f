// The contour labels of an error map, placed so that none overlaps another, the frame line or
// the text lines below the map.
//
// The contour plotter works out where each level's label goes beside the frame and hands the
// labels over instead of drawing them. Each label's box is its drawn extent, found by drawing it
// alone on a scratch screen of the same mode and window. The labels are then taken in the
// plotter's order: one whose box overlaps a box already kept, the frame line or the edge of the
// free area is moved along its frame edge, or out from it, by a few units; when no nearby
// place is free it is dropped. The kept labels are drawn last.
#pragma once

#include <vector>

#include "forecast/graphics/contour_segment.h"
#include "forecast/graphics/map_geometry.h"
#include "forecast/graphics/stroke_font.h"
#include "forecast/services/virtual_pc.h"

// A pixel rectangle, edges included.
struct PixelBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
bool boxes_overlap(const PixelBox& a, const PixelBox& b);
// True when box touches a pixel of the frame outline of geometry (the frame's pixel box).
bool box_crosses_frame(const PixelBox& box, const PixelBox& frame);

struct PlacedLabel {
    int16_t pen_x = 0, pen_y = 0;  // world units, as draw_number_label takes them
    float value = 0;
    int colour = 0;
    PixelBox box;
};

// The labelled segments of records placed as above, within the screen's rows above
// last_free_row (pixels). pc gives the screen mode and world window.
std::vector<PlacedLabel> place_contour_labels(const VirtualPc& pc, const StrokeFonts& fonts,
                                              const MapGeometry& geometry,
                                              const std::vector<ContourSegmentRecord>& records,
                                              int last_free_row);

// The frame's pixel box in pc's world window.
PixelBox frame_pixel_box(const VirtualPc& pc, const MapGeometry& geometry);

// Draws the labels in their colours.
void draw_placed_labels(VirtualPc& pc, const StrokeFonts& fonts,
                        const std::vector<PlacedLabel>& labels);
