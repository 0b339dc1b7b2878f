// Where the analyses' grid lies, read from their map factor.
//
// The map factor (1 + sin 60) / (1 + sin lat) gives each grid point's latitude, hence its
// distance r from the pole on the projection plane; r^2 = (i - pole_i)^2 + (j - pole_j)^2 in
// grid lengths, so the difference of r^2 between neighbouring points is linear in i and j and
// gives the pole's column and row. The placement found is kept only when its own map factor
// agrees with the file's at every point.
#pragma once

#include <optional>

#include "model_grid/grid_field.h"
#include "model_grid/grid_projection.h"

// The placement whose map factor is map_factor at every point of the columns x rows grid, or
// none when no placement gives it (a map factor not of this projection, or not finite).
std::optional<grid_projection::GridPlacement> placement_of_grid(const GridField& map_factor,
                                                                int columns, int rows);
