// The Eta analysis text on NCEP grid 6 and its interpolation to the model grid.
#pragma once

#include <string>
#include <vector>

#include "grid_projection.h"

struct EtaAnalysis {
    // 500 hPa heights, m, at grid-6 point (I6, J6), stored [(J6 - 1) * 53 + (I6 - 1)].
    std::vector<double> height_m;
    std::vector<bool> present;  // which points the file gave
};

// Reads the text "i j lat lon z500 absv500" lines ('#' lines are comments). Every one of the
// 53 x 45 points must appear once; anything else is refused with a message naming the file
// and the line.
EtaAnalysis read_eta_analysis(const std::string& path);

// The height at fractional grid-6 coordinates, bilinear between the four surrounding points.
// Coordinates outside 1..53 x 1..45 are refused.
double eta_height_at(const EtaAnalysis& eta, grid_projection::Grid6Point p);
