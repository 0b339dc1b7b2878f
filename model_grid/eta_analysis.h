// The gridded analysis of the sample: the Eta analysis text on NCEP grid 6, its interpolation
// to the model grid, and the model input made from it.
#pragma once

#include <string>
#include <vector>

#include "model_grid/grid_projection.h"
#include "model_grid/input_file.h"

struct EtaAnalysis {
    // 500 hPa heights, m, at grid-6 point (I6, J6), stored [(J6 - 1) * 53 + (I6 - 1)].
    std::vector<double> height_m;
    std::vector<bool> present;  // which points the file gave
};

// Reads the text "i j lat lon z500 absv500" lines ('#' lines are comments). Every one of the
// 53 x 45 points must appear once; anything else is an InputFileError naming the file and
// the line.
EtaAnalysis read_eta_analysis(const std::string& path);

// The height at fractional grid-6 coordinates, bilinear between the four surrounding points.
// Coordinates outside 1..53 x 1..45 are refused.
double eta_height_at(const EtaAnalysis& eta, grid_projection::Grid6Point p);

// The model input made from an analysis: heights by bilinear interpolation in grid-6
// coordinates, Coriolis parameter and map factor from the projection at each model point's
// latitude, and the blocks without data marked missing (-99): no analysis 12 hours earlier
// gives no height change, and no balance approximation was made.
ModelInput input_from_eta(const EtaAnalysis& eta);
