// What the contour plotter is handed from one map to the next: the levels, the line style and
// the line colour, which is in and out (the plotter's sign colouring writes into it, and the
// height-change maps go on from the colour the last map left), and the plotter's own state.
#pragma once

#include <array>

#include "forecast/graphics/contour_plotter.h"
#include "forecast/maps/display_settings.h"

constexpr int CONTOUR_LEVEL_ENTRIES = 51;  // levels 0..50

struct MapContours {
    float line_colour = 0;
    ContourStyle style = ContourStyle::solid_labelled;
    int level_count = 0;
    std::array<float, CONTOUR_LEVEL_ENTRIES> levels{};
    ContourState plotter{};
};

// Sets levels to first + k * step for k = 0..count - 1.
void set_contour_levels(MapContours& contours, float first, float step, int count);
