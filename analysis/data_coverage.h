// Where the analysis rests on stations and where it lies in a data void.
//
// A grid point is covered when a used station lies within the reach of the first pass, its
// e-folding distance sqrt(C) grid lengths (570 km at C = 5): there one station alone weighs
// exp(-1) = 0.37, twenty times the background's weight, so the analysis is the stations'
// (the background's share is under 5 %). Every point of a regular network of the 400 km
// spacing that C = 5 is chosen for lies within 280 km of a station; a point beyond the reach
// is in a data void, where the analysis relaxes towards the stations' mean.
//
// The North American radiosonde network leaves about a sixth of the grid beyond the reach,
// the open Pacific, Atlantic and Arctic in its corners. A void of more than a quarter of the
// grid (VOID_WARNING_SHARE) means the network misses part of the continent itself, and the
// program warns.
#pragma once

#include <vector>

#include "analysis/barnes_analysis.h"

constexpr double VOID_WARNING_SHARE = 0.25;

struct DataCoverage {
    double reach = 0;  // grid lengths
    int columns = 0, rows = 0;
    std::vector<bool> near;  // columns x rows, row by row from row 1: a station within reach
    int points_near = 0;

    bool covered(int i, int j) const {
        return near[static_cast<size_t>(j - 1) * columns + (i - 1)];
    }
    int points() const { return columns * rows; }
};

// The first pass's reach for C: sqrt(C) grid lengths.
double first_pass_reach(const AnalysisParameters& parameters);

DataCoverage data_coverage(const std::vector<Observation>& observations, int columns, int rows,
                           double reach);
