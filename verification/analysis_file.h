// The analyses a forecast starts from and is scored against, each read once through the one
// reader of the input file and checked by the model's own test of initial heights.
#pragma once

#include <string>

#include "model_grid/input_file.h"
#include "verification/valid_time.h"

struct AnalysisFile {
    std::string path;  // as named on the command line or found in the folder
    std::string name;  // "MMDDHHZ", from the file name
    ValidTime time;
    long hour = 0;     // on the time line of the run (see valid_time.h)
    ModelInput input;  // the whole file; input.height_analysis is what a forecast verifies on
};

// Reads one analysis. Throws VerifyError naming the file when it is missing, unreadable, not
// a whole number of 100-byte records (a grid of another size), shorter than an input file,
// named other than MMDDHHZ, or when its height analysis is missing, not a number, below
// 2500 m or above 7000 m somewhere (the model's own message).
AnalysisFile read_analysis_file(const std::string& path);

// Throws VerifyError when later lies on another grid than first: its map factor differs
// from first's at a point of the active grid by more than rounding allows.
void check_same_grid(const AnalysisFile& first, const AnalysisFile& later, int columns, int rows);
