// Coastlines and borders as polylines of latitude and longitude, read from the GMT
// multisegment text of tools/data_sources/coast/ (GSHHG, P. Wessel and W. H. F. Smith, LGPL).
#pragma once

#include <string>
#include <vector>

#include "model_grid/grid_projection.h"

using Polyline = std::vector<grid_projection::LatLon>;

struct MapLines {
    std::vector<Polyline> shore;     // coastlines, and the shores of lakes of some size
    std::vector<Polyline> national;  // national borders
    std::vector<Polyline> state;     // state and province borders
};

// One file: a line starting with '>' opens a polyline, every other line is "lon<TAB>lat" in
// decimal degrees (longitudes -190..-10 east). A line that is neither is refused with a
// message naming the file and the line; polylines of a single point are dropped.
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

// The three files (small lakes dropped) gshhg_c_shore.txt, gshhg_c_national.txt and
// gshhg_c_state.txt of a folder.
MapLines read_map_lines(const std::string& folder);
