/*
 * Marks and counts the grid points that have a station within the given reach, trying the stations
 * in turn for each point. Without stations, no point is marked.
 */
#include "analysis/data_coverage.h"

#include <cmath>

double first_pass_reach(const AnalysisParameters& parameters) {
    return std::sqrt(static_cast<double>(parameters.c));
}

DataCoverage data_coverage(const std::vector<Observation>& observations, int columns, int rows,
                           double reach) {
    DataCoverage coverage;
    coverage.reach = reach;
    coverage.columns = columns;
    coverage.rows = rows;
    coverage.near.assign(static_cast<size_t>(columns) * rows, false);
    const double reach_squared = reach * reach;
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            for (const Observation& o : observations) {
                double di = o.i - i, dj = o.j - j;
                // The limit is inclusive: with C = 4 the reach is 2, and a station exactly two
                // columns away counts.
                if (di * di + dj * dj <= reach_squared) {
                    coverage.near[static_cast<size_t>(j - 1) * columns + (i - 1)] = true;
                    ++coverage.points_near;
                    // Stopping at the first hit counts a point once, however many stations are
                    // near.
                    break;
                }
            }
        }
    }
    return coverage;
}
