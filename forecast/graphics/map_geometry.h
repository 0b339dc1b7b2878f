// The map geometry that every plot of a run shares: the grid size, the world positions of the
// grid columns and rows, and the map frame. The driver fills it once from "BARODATA.D" at
// start-up; the plots only read it.
//
// Positions are world units of the window the caller has set (y grows downward). The frame
// values are whole numbers: the driver forms (map_left + map_offset_x) * map_scale and its
// kin in single precision and keeps the whole-number part.
#pragma once

#include <array>

#include "model_grid/grid_field.h"

struct MapGeometry {
    int grid_columns = 0;  // columns 1..grid_columns are used (at most MAX_GRID_COLUMNS)
    int grid_rows = 0;     // rows 1..grid_rows are used (at most MAX_GRID_ROWS)
    // World x of grid column c and world y of grid row r, entries 1..; entry 0 is spare.
    std::array<float, MAX_GRID_COLUMNS + 1> grid_x{};  // world units
    std::array<float, MAX_GRID_COLUMNS + 1> grid_y{};  // world units (entries 1..grid_rows)

    // The map frame in world units: left, top, right and bottom edges.
    int frame_x1 = 0;
    int frame_y1 = 0;
    int frame_x2 = 0;
    int frame_y2 = 0;

    // The frame corners as the geometry file gives them, in the file's own units, with the
    // offsets added to them and the factor that turns the sums into world units.
    float map_left = 0;
    float map_top = 0;
    float map_right = 0;
    float map_bottom = 0;
    float map_offset_x = 0;
    float map_offset_y = 0;
    float map_scale = 0;  // world units per file unit
};
