// Coastlines as polylines of latitude and longitude, and their drawing on a map frame at any
// placement of the grid.
//
// The coastline file is the GMT multisegment text of GSHHG (P. Wessel and W. H. F. Smith, LGPL)
// that data/coast/ installs. Each point goes through the grid projection with the placement
// given to fractional grid coordinates (i, j), then to world x, y by the geometry's grid points,
// exactly as the model's grid points are placed, so the contours and the coast agree. Segments
// are clipped to the map frame.
#pragma once

#include <string>
#include <vector>

#include "forecast/graphics/map_geometry.h"
#include "forecast/services/virtual_pc.h"
#include "model_grid/grid_projection.h"

using Polyline = std::vector<grid_projection::LatLon>;

// One file: a line starting with '>' opens a polyline, every other line is "lon<TAB>lat" in
// decimal degrees (longitudes -190..-10 east). A line that is neither is refused with a
// runtime_error naming the file and the line; polylines of a single point are dropped.
// With level_of_each given, also the shoreline level of each polyline from its "Level n" header
// (0 when the header names none).
std::vector<Polyline> read_polylines(const std::string& path,
                                     std::vector<int>* level_of_each = nullptr);

// Drops the shores of lakes (levels 2 and up) smaller than min_extent_km across on the
// projection plane. A lake's shore arrives in pieces that meet end to end; the pieces are
// joined by their shared end points first, so a large lake cut into pieces is kept whole.
// The crude data holds hundreds of small Canadian lakes that would only clutter the map.
std::vector<Polyline> drop_small_lakes(const std::vector<Polyline>& shore,
                                       const std::vector<int>& levels, double min_extent_km);
constexpr double MIN_LAKE_EXTENT_KM = 150.0;  // km

// The shore file read with the small lakes dropped.
std::vector<Polyline> read_coast_lines(const std::string& path);

// World x, y of a place on the geometry's map with the grid at placement: by the grid points'
// world coordinates, taken as evenly spaced between the first and the last column and row.
struct WorldPlace {
    double x = 0, y = 0;
};
WorldPlace world_place(const MapGeometry& geometry, const grid_projection::GridPlacement& placement,
                       grid_projection::LatLon place);

// Cuts the segment a-b to the rectangle x1..x2, y1..y2 (Liang-Barsky); false when nothing of
// it is left.
bool clip_to_rectangle(double x1, double y1, double x2, double y2, WorldPlace& a, WorldPlace& b);

// Draws lines in colour in the current world window, clipped to the geometry's frame.
void draw_coast_lines(VirtualPc& pc, const MapGeometry& geometry,
                      const grid_projection::GridPlacement& placement,
                      const std::vector<Polyline>& lines, int colour);
