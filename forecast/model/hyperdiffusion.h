// Sixth-order hyperdiffusion of the geopotential: a damping that takes the waves the grid
// cannot carry and spares the synoptic ones.
//
// At every step the new level is filtered along the rows and then along the columns by
//   phi(i) -= g * (-phi(i-3) + 6 phi(i-2) - 15 phi(i-1) + 20 phi(i) - 15 phi(i+1) + 6 phi(i+2)
//                  - phi(i+3)) / 64,
// the operator (-delta^2)^3 / 64, whose response to a wave of L grid lengths is sin^6(pi / L):
// 1 for the two-grid-length wave, 0.125 at 4, 0.016 at 6, 0.0031 at 8 and 0.0003 at 12 grid
// lengths. It is del-6 diffusion taken forward over the step's span (one step for the forward
// step, two for the leapfrog, whose new level descends from the level two steps back), with
// g = 1 - exp(-span / tau): the two-grid-length wave along a grid line is e-folded in tau.
//
// tau is the time the fastest flow of the model (30 m/s, as for the boundary zone) takes to
// cross one grid length, d / c = 2.4 h: the noise of the shortest waves, which the Jacobian
// cannot move, is taken as fast as advection can make it. Over 36 hours that leaves a wave of
// 8 grid lengths (2000 km) along a grid line 97 % of its amplitude, one of 6 grid lengths 85 %,
// one of 4 grid lengths 25 %. Two passes in turn (rows, then columns) make a product of two
// responses between 0 and 1, so the filter never amplifies anything.
//
// Only points whose seven-point stencil lies on the active grid are filtered in that direction:
// the two points next to the boundary keep their values in it (the boundary zone relaxes them).
// Taken as a principal part of a symmetric operator with responses in [0, 1], the truncated
// filter is still a contraction. A field linear in i and j (a uniform flow) is left as it is.
#pragma once

#include "model_grid/grid_field.h"

// s, the time in which the two-grid-length wave along a grid line is e-folded.
double hyperdiffusion_e_folding_seconds();

// The share of the two-grid-length wave removed over span_seconds, 1 - exp(-span / tau).
double hyperdiffusion_strength(double span_seconds);

// Filters phi over the active grid as above (rows j = 2..rows - 1 along i = 4..columns - 3,
// then columns i = 2..columns - 1 along j = 4..rows - 3). Needs a grid of 7 x 7 or more.
void apply_hyperdiffusion(GridField& phi, int columns, int rows, double span_seconds);
