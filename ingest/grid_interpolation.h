// Heights and winds from a source grid at the points of the model grid.
//
// Each model point is first located in the source grid, once per grid:
//   RegularLatLon  its fractional column and row follow from the longitude and latitude
//                  steps (a grid round the whole earth wraps in longitude);
//   Structured     all source points are put on the model grid's own projection plane, the
//                  source cell that holds the model point is found by a walk to the nearest
//                  point, and the point's fractional column and row within the cell come from
//                  inverting the cell's bilinear map (Newton's method);
//   ReducedRows    the two rows of latitude around it and, in each row, its fractional
//                  position along the row's evenly spaced longitudes.
// Values are then interpolated in the source grid's own columns and rows: bicubic convolution
// (Keys, a = -1/2, third order) on the two regular shapes; for reduced rows the same cubic
// along each of four rows and a four-point Lagrange cubic across them (the rows need not be
// evenly spaced in latitude). Where a stencil runs off the grid the missing neighbours are
// extrapolated linearly from the edge, so points inside the outermost cells are covered too.
// A point outside the source grid, or whose nearest values are missing, is not covered.
#pragma once

#include <vector>

#include "ingest/source_analysis.h"

struct SourcePosition {
    bool inside = false;
    double x = 0;    // fractional source column (regular and structured shapes)
    double y = 0;    // fractional source row
    double lon = 0;  // the point's longitude (reduced rows)
    // Direction of the source grid's column axis on the model plane, radians from the model
    // grid's eastward (i) axis, counterclockwise with north up: turns grid-relative winds.
    double column_axis_angle = 0;
};

struct TargetPoint {
    double lat = 0, lon = 0;  // degrees
    double i = 0, j = 0;      // model grid coordinates
};

std::vector<SourcePosition> locate(const SourceGrid& grid, const std::vector<TargetPoint>& points);

// NaN where the point is not covered.
double interpolate(const SourceGrid& grid, const std::vector<double>& values,
                   const SourcePosition& at);
