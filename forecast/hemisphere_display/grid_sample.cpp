/*
 * Takes a sample at the active grid points and lays it out as two grid fields. The point list and
 * the copy loop both go row by row from j = 1 with i running fastest, and that shared order is
 * what ties sample k to its point.
 */
#include "forecast/hemisphere_display/grid_sample.h"

#include <stdexcept>

std::vector<grid_projection::LatLon> grid_point_latlons(int columns, int rows) {
    std::vector<grid_projection::LatLon> points;
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i)
            points.push_back(grid_projection::grid_to_latlon({double(i), double(j)}));
    }
    return points;
}

GridSample sample_on_grid(int columns, int rows, const HemisphereSampler& sample) {
    if (columns < 1 || columns > MAX_GRID_COLUMNS || rows < 1 || rows > MAX_GRID_ROWS)
        throw std::logic_error("sample_on_grid: the grid is not one of the model's sizes");
    const std::vector<grid_projection::LatLon> points = grid_point_latlons(columns, rows);
    const HemisphereSample taken = sample(points);
    // Tested before the copy, because the loop below reads both vectors at k without a bounds
    // test.
    if (taken.height_change_m.size() != points.size() ||
        taken.absolute_vorticity_s.size() != points.size())
        throw std::logic_error("sample_on_grid: the sample does not hold one value a point");
    GridSample grid;
    size_t k = 0;
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i, ++k) {
            grid.height_change_m(i, j) = float(taken.height_change_m[k]);
            grid.absolute_vorticity_s(i, j) = float(taken.absolute_vorticity_s[k]);
        }
    }
    return grid;
}
