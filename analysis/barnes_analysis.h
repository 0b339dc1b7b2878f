// Successive-correction analysis of the Barnes kind on the model grid.
//
// Distances are measured on the map, in grid lengths (one grid length is 254 km on the map,
// true at 60 N), for the stations and the grid points alike. An observation at distance r
// from a point has the weight exp(-r^2 / kappa). The first pass takes kappa0 = C (grid
// lengths squared) and gives at every grid point, and at every station, the weighted mean of
// the observations. The second pass takes kappa1 = gain x kappa0 and adds to the first pass
// the weighted mean of the stations' departures from the first pass (the first pass evaluated
// at each station directly, not interpolated from the grid). A small gain sharpens the
// analysis toward the observations; gain 1 repeats the first pass's smoothing.
#pragma once

#include <cstddef>
#include <vector>

struct AnalysisParameters {
    int c = 5;          // kappa0 of the first pass, grid lengths squared
    double gain = 0.3;  // kappa1 / kappa0 for the second pass, 0.1 .. 0.9
};

struct Observation {
    double i = 0, j = 0;  // grid coordinates: column i west to east, row j north to south
    double value = 0;
};

struct GridValues {
    int columns = 0, rows = 0;
    std::vector<double> values;  // columns x rows, row by row from row 1
    double& at(int i, int j) { return values[static_cast<size_t>(j - 1) * columns + (i - 1)]; }
    double at(int i, int j) const {
        return values[static_cast<size_t>(j - 1) * columns + (i - 1)];
    }
};

// The first pass at a point, optionally leaving one observation out (for quality control).
// Returns false when no observation has any weight there.
bool first_pass_at(const std::vector<Observation>& observations, double i, double j,
                   double kappa, int left_out, double& value);

// Both passes on the grid 1..columns x 1..rows.
GridValues barnes_analysis(const std::vector<Observation>& observations, int columns, int rows,
                           const AnalysisParameters& parameters);

// The value of the grid field at a grid position, bilinear inside the grid.
double interpolate(const GridValues& grid, double i, double j);
