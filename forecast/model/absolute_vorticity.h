// Absolute vorticity of the current geopotential: the map-scaled five-point Laplacian over the
// mean Coriolis parameter, plus VORTICITY_OFFSET; the boundary copies its inward neighbours.
#pragma once

#include "forecast/model/grid.h"

// Writes grid.absolute_vorticity from geopotential level 2 over the active grid.
void compute_absolute_vorticity(ModelGrid& grid, int columns, int rows, double grid_spacing_squared,
                                float mean_coriolis);

// The same operator from any geopotential field into any result field.
void absolute_vorticity_of(const GridField& geopotential, const GridField& map_factor, int columns,
                           int rows, double grid_spacing_squared, float mean_coriolis,
                           GridField& result);
