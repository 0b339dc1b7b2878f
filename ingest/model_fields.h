// One source analysis brought onto the model grid: the fields of KOVRA's input file before
// they are rounded to single precision.
#pragma once

#include <string>
#include <vector>

#include "ingest/grid_interpolation.h"
#include "ingest/source_analysis.h"
#include "model_grid/grid_field.h"

constexpr int MODEL_POINTS = MAX_GRID_COLUMNS * MAX_GRID_ROWS;

// Model grid points row by row from the north-west corner: k = (j - 1) * 25 + (i - 1).
using GridValues = std::vector<double>;

struct Coverage {
    int outside = 0;
    std::string where;  // "rows 1-6 (the northern edge), 14 more in ..."
};

// The model's point positions: latitude, longitude and grid coordinates.

const std::vector<TargetPoint>& model_points();

// A field interpolated to the model grid, NaN where the source does not cover it.
GridValues on_model_grid(const SourceField& field);

// Wind components along the model grid's X (column, eastward) and Y (northward) axes.
struct ModelWind {
    GridValues x, y;
};
ModelWind wind_on_model_grid(const SourceField& u, const SourceField& v, bool grid_relative);

Coverage coverage_of(const GridValues& values);
