// Coastlines and borders as polylines of latitude and longitude, read from the GMT
// multisegment text of tools/data_sources/coast/ (GSHHG, P. Wessel and W. H. F. Smith, LGPL).
#pragma once

#include <string>
#include <vector>

#include "forecast/maps/coast_lines.h"

struct MapLines {
    std::vector<Polyline> shore;     // coastlines, and the shores of lakes of some size
    std::vector<Polyline> national;  // national borders
    std::vector<Polyline> state;     // state and province borders
};

// The three files (small lakes dropped) gshhg_c_shore.txt, gshhg_c_national.txt and
// gshhg_c_state.txt of a folder.
MapLines read_map_lines(const std::string& folder);
