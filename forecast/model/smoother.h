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
