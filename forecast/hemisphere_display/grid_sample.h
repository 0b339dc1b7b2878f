// The hemispheric model's state at the points of the model grid: the latitude and longitude of
// each active point on the grid's projection, and a sample taken there laid out as grid fields.
#pragma once

#include <functional>
#include <vector>

#include "forecast/hemisphere/hemisphere_forecast.h"
#include "model_grid/grid_field.h"
#include "model_grid/grid_projection.h"

// The active points of a grid of columns x rows at KOVRA's placement, row after row from
// j = 1 (north), in each row i = 1 (west) to columns.
std::vector<grid_projection::LatLon> grid_point_latlons(int columns, int rows);

// What takes a sample at points; the model's own is sample_hemisphere_model.
using HemisphereSampler =
    std::function<HemisphereSample(const std::vector<grid_projection::LatLon>& points)>;

struct GridSample {
    GridField height_change_m;       // m, since the start
    GridField absolute_vorticity_s;  // s-1
};

// The sample at the active points of columns x rows (1..MAX_GRID_COLUMNS, 1..MAX_GRID_ROWS),
// the points outside left 0. A sample of another length than the points is a fault of the
// sampler: std::logic_error.
GridSample sample_on_grid(int columns, int rows, const HemisphereSampler& sample);
