// Where the model grid sits in world units: the map frame of BARODATA.D and the world
// coordinates of every grid column and row.
//
// World units are those of KOVRA's world windows (y grows downward). The grid is laid out
// rectangularly with the same step in x and y, so the map keeps its shape in the full-size
// window of the 640 x 480 screen, whose world units are square. The outer grid points are the
// frame's corners: contours reach the frame and get their labels there.
#pragma once

#include <string>

namespace map_design {

constexpr int GRID_COLUMNS = 25;
constexpr int GRID_ROWS = 20;
constexpr int GRID_STEP = 18;  // world units between neighbouring grid points
constexpr int FRAME_X1 = 100;  // world x of column 1 (left frame edge)
constexpr int FRAME_Y1 = 50;   // world y of row 1 (top frame edge)
constexpr int FRAME_X2 = FRAME_X1 + GRID_STEP * (GRID_COLUMNS - 1);  // right frame edge
constexpr int FRAME_Y2 = FRAME_Y1 + GRID_STEP * (GRID_ROWS - 1);     // bottom frame edge

// World coordinates of fractional grid coordinates (i = 1..25 west to east, j = 1..20 north
// to south); the maps are drawn through these, so coastlines land where the grid is.
inline double column_world_x(double i) {
    return FRAME_X1 + GRID_STEP * (i - 1.0);
}
inline double row_world_y(double j) {
    return FRAME_Y1 + GRID_STEP * (j - 1.0);
}

// The text of BARODATA.D, CR LF line ends.
std::string barodata_text();

}  // namespace map_design
