// Scores of one height map against the analysis valid at its time.
//
// A map is scored over a region of the grid: the interior (the boundary rows and columns left
// out, where the model holds the heights fixed) or the core (the points five in from each
// edge, whose forcing the model computes rather than copies). Each score is formed in double
// from the single-precision heights, summed point by point in the order rows j, then columns
// i, and rounded to float once at the end.
//
//   bias  = mean of e = f - a                                  (m)
//   rms   = sqrt(mean of e * e)                                (m)
//   s1    = 100 * sum(|e_dx| + |e_dy|) / sum(max(|f_dx|, |a_dx|) + max(|f_dy|, |a_dy|))
//
// where f is the forecast (or persistence), a the verifying analysis, and _dx, _dy the
// differences between a point and its eastern and southern neighbours, taken only where both
// points lie in the region. S1 is 0 for a perfect gradient field and 100 or more for a map
// whose gradients are all wrong; it is unset (NaN) when neither map has any gradient.
//
// Points left out (filled rather than analysed, say) count nowhere: bias and RMS are means over
// the points kept, S1 sums the differences whose both points are kept. A region with no point
// kept has every score unset.
#pragma once

#include "model_grid/filled_points.h"
#include "model_grid/grid_field.h"

struct ScoreRegion {
    const char* name;  // "interior" or "core"
    int first_column, last_column, first_row, last_row;
};

// i 2..columns - 1, j 2..rows - 1.
ScoreRegion interior_region(int columns, int rows);
// i 5..columns - 5, j 5..rows - 5 (i 5..20, j 5..15 on the 25 x 20 grid).
ScoreRegion core_region(int columns, int rows);

struct MapScores {
    float bias = 0;  // m
    float rms = 0;   // m
    float s1 = 0;    // percent
};

MapScores score_map(const GridField& forecast, const GridField& analysis, const ScoreRegion& region,
                    const GridPoints& left_out = {});
