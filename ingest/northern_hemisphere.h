// The Northern Hemisphere of a source analysis on the source's own latitude/longitude grid,
// for the companion MMDDHHZ.hemisphere.nc (INGEST --hemisphere).
#pragma once

#include <string>
#include <vector>

#include "ingest/source_analysis.h"
#include "model_grid/hemisphere_analysis.h"

struct NorthernHemisphere {
    HemisphereAnalysis analysis;
    std::string grid;                // "regular grid of 144 x 37 points"
    std::vector<std::string> notes;  // winds left out, and why
};

// The rows from 90 N (or a Gaussian grid's first row) to the equator, turned when the source
// runs from the south; the columns from longitude 0 eastward, a repeated 360 dropped. Throws
// IngestError "<path>: does not cover the Northern Hemisphere: ..." naming the missing band
// (or the kind of grid that is not a latitude/longitude one), and for heights that are missing
// or no 500 hPa heights there.
NorthernHemisphere northern_hemisphere(const SourceAnalysis& analysis, const std::string& path);
