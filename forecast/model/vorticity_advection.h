// The forcing of the tendency equation: the Arakawa Jacobian of the absolute vorticity and the
// current geopotential, scaled by the map factor squared.
#pragma once

#include "forecast/model/grid.h"

// Writes grid.vorticity_advection over the active grid: computed on the interior, then copied
// outward from the core i = 5..columns - 5, j = 5..rows - 5. Needs a grid of 10 x 10 or more.
void compute_vorticity_advection(ModelGrid& grid, int columns, int rows,
                                 double grid_spacing_squared);

// The Jacobian alone, of a (vorticity) and b (geopotential) at the interior point (i, j):
// (J1 + J2 + J3) / 3, each term stored in single precision, not yet scaled.
float arakawa_jacobian(const GridField& a, const GridField& b, int i, int j);

// The forcing F = mu^2 J / (4 d^2) of a Jacobian J at a point of map factor mu, evaluated in
// double and stored in single precision.
inline float forcing_of_jacobian(float jacobian, float map_factor, double grid_spacing_squared) {
    const double mu = map_factor;
    return float((mu * mu * double(jacobian)) / (grid_spacing_squared * 4.0));
}

// The forcing computed at every interior point (2..columns - 1 x 2..rows - 1), with nothing
// copied: the boundary keeps the value of its inward neighbour, which the solver never reads
// (the tendency is 0 there). Needs a grid of 3 x 3 or more.
void compute_vorticity_advection_everywhere(ModelGrid& grid, int columns, int rows,
                                            double grid_spacing_squared);

// The two ways the forcing reaches the boundary once the interior is computed: rows and
// columns copied outward from the core i = 5..columns - 5, j = 5..rows - 5 (four deep on the
// northern and western sides, five on the southern and eastern ones), or only the boundary
// taking the value of its inward neighbour.
void copy_forcing_outward_from_core(GridField& f, int columns, int rows);
void copy_forcing_to_boundary(GridField& f, int columns, int rows);
