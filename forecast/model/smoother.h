// Smoothing of the current geopotential (level 2).
#pragma once

#include "forecast/model/grid.h"

// The weights of one smoothing, each stored in single precision.
struct SmootherWeights {
    float edge = 0.0f;    // a = (1 - s) / 2, the boundary's neighbours
    float side = 0.0f;    // b = ((1 - s) * s) / 2, the interior's side neighbours
    float corner = 0.0f;  // c = (s * s) / 4, the interior's diagonal neighbours
    float centre = 0.0f;  // w = (1 - 4 * b) - 4 * c, the interior point itself
};
SmootherWeights smoother_weights(float s);

// Nine-point filter inside the active grid, three-point filter along its boundary
// (weights a, s, a); levels 1 and 3 are untouched. Needs columns >= 3 and rows >= 3.
void smooth_geopotential(ModelGrid& grid, int columns, int rows, float s);

// The same filter with the corners taken by a rule that keeps a field linear in i and j (a
// uniform geostrophic flow) unchanged: the corner's two boundary neighbours, with the curvature
// of the corner's cell taken out, R(1, 1) = (S(1, 2) + S(2, 1) - S(2, 2) + S(1, 1)) * a +
// S(1, 1) * s, and likewise at the other three. A two-grid-length wave is damped at the corner
// as along the edges. Every other point is as above.
void smooth_geopotential_linear_corners(ModelGrid& grid, int columns, int rows, float s);

// The nine-point filter at the interior points only; the boundary (and so its corners) is kept
// as it is, as a fixed boundary condition must be.
void smooth_interior(ModelGrid& grid, int columns, int rows, float s);

// Shuman's smoother-desmoother on the interior: the nine-point filter with s, then with -s,
// the boundary left as it was (it is the fixed boundary of the run). In each direction the
// three-point weights (s/2, 1 - s, s/2) damp a wave by 1 - s (1 - cos kd); the pair damps it
// by 1 - s^2 (1 - cos kd)^2, a fourth-order filter: with s = 0.5 the two-grid-length wave is
// still removed, but a wave of 4 grid lengths keeps 75 % (50 % with s alone) and one of 8 grid
// lengths (2000 km) 98 % (85 %) at each smoothing.

void smooth_and_desmooth_interior(ModelGrid& grid, int columns, int rows, float s);
