// Arakawa's fourth-order Jacobian (Arakawa 1966): J4 = 2 J(d) - J(2d), where J(d) is the
// nine-point Jacobian of the grid and J(2d) the same Jacobian on the grid turned by 45 degrees,
// whose neighbours are the diagonal points at sqrt(2) d. Both conserve the energy and the
// enstrophy of the advection; their errors are of order d^2 and 2 d^2, so the combination
// cancels them to order d^4. For a wave carried along a grid line, J(d) moves a wave of 4 grid
// lengths at 0.64 of its speed and one of 8 at 0.90; J4 at 0.85 and 0.99. The turned stencil
// reaches two points out, so next to the boundary (one point in from it) the forcing is the
// second-order one.
#pragma once

#include "forecast/model/forecast_scheme.h"
#include "forecast/model/grid.h"

// The unscaled fourth-order combination at (i, j), 2 <= i - 1 and i + 2 <= columns, likewise for
// j: 2 J(d) - J(2d) / 2 in the units of arakawa_jacobian (J(2d) is J(d)'s sum over a spacing
// twice as large in area, hence the half).
float fourth_order_jacobian(const GridField& a, const GridField& b, int i, int j);

// The forcing at every interior point with the fourth-order Jacobian (second order next to the
// boundary), scaled by m2 / (4 d2) as the second-order one, then brought to the boundary as
// the forcing area says (copied outward from the core, or to the boundary from its neighbour).
void compute_vorticity_advection_fourth_order(ModelGrid& grid, int columns, int rows,
                                              double grid_spacing_squared, ForcingArea area);
