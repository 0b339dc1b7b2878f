// The analyses a forecast is scored against, read through the model's own loader.
#pragma once

#include <string>

#include "forecast/model/grid.h"
#include "valid_time.h"

struct AnalysisFile {
    std::string path;  // as named on the command line or found in the folder
    std::string name;  // "MMDDHHZ", from the file name
    ValidTime time;
    long hour = 0;         // on the time line of the run (see valid_time.h)
    GridField heights;     // m, the height analysis (records 1-20) as read
    GridField map_factor;  // 1, records 41-60: where the grid lies
};

// Reads one analysis. Throws VerifyError naming the file when it is missing, unreadable, not
// a whole number of 100-byte records (a grid of another size), shorter than an input file,
// named other than MMDDHHZ, or when its heights are missing or below 2500 m.
AnalysisFile read_analysis_file(const std::string& path);

// Throws VerifyError when later lies on another grid than first: its map factor differs
// from first's at a point of the active grid by more than rounding allows.
void check_same_grid(const AnalysisFile& first, const AnalysisFile& later, int columns, int rows);
