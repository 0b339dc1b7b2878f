// The geostrophic vorticity in flux form, and the tendency equation in the same form.
//
// The geostrophic wind is (1 / f) k x grad(phi) with the f of the place, so its vorticity is
// div((1 / f) grad(phi)) = Laplacian(phi) / f - (grad f / f^2) . grad(phi). The second term is
// not small: beta / f^2 times the height gradient is about 15 % of a synoptic vorticity in the
// middle latitudes, and it is what makes a westerly current on the sphere free of vorticity
// where Laplacian(phi) / f finds an anticyclonic one. Its change in time is
// div((1 / f) grad(chi)), so the tendency chi meets, times f,
//   (m2 / d2) sum over the four neighbours of w (chi(nb) - chi) - lambda chi = F,
// with w = 2 f / (f + f(nb)): each difference over the Coriolis parameter halfway to the
// neighbour. On an f-plane every w is 1 and this is the tendency equation of the model
// (solve_tendency takes it with flux_form).
#pragma once

#include "model_grid/grid_field.h"

// The weight of the difference toward a neighbour with Coriolis parameter f_neighbour from a
// point with f (both s-1; a value not above 0 is taken as the grid's mean).
double flux_form_weight(double f, double f_neighbour, double mean_coriolis);

// The geostrophic relative vorticity div((1 / f) grad(phi)) with the map factor m:
// (m2 / (f d2)) times the weighted sum above, at the interior points of zeta (s-1).
void flux_form_relative_vorticity(const GridField& phi, const GridField& map_factor,
                                  const GridField& coriolis, int columns, int rows,
                                  double grid_spacing_squared, float mean_coriolis,
                                  GridField& zeta);
