// Smoothing of the forecast's change since the analysis rather than of the field itself.
//
// The smoother is there to take out what the integration makes at the shortest scales: the
// two-grid-length noise the Jacobian cannot move and the leapfrog's odd/even mode. The
// analysis's own structure was analysed at this grid's resolution and is not noise. So the
// level is split into the start and the change from it, phi = phi0 + (phi - phi0), and only
// the change is smoothed: phi <- phi0 + S(phi - phi0). A steady flow (uniform, zonal) has no
// change and is left exactly where it is, whatever S does at the corners; the analysed waves
// lose only what the forecast has added to them at short scales. The start is the state the
// fixed boundary keeps (and toward which the boundary zone relaxes), so the boundary's change
// is 0 and stays 0 under any of the smoothers.
#pragma once

#include "forecast/model/grid.h"

// One of the smoothers of smoother.h: smooths level 2 of the grid with parameter s.
using LevelSmoother = void (*)(ModelGrid& grid, int columns, int rows, float s);

// Level 2 of the grid becomes start + S(level 2 - start), S being smooth with parameter s.
// The change is formed and added back in double and stored in single precision (for heights
// of one field within a factor of two of each other the difference is exact).
void smooth_change_from_start(ModelGrid& grid, const GridField& start, int columns, int rows,
                              float s, LevelSmoother smooth);
