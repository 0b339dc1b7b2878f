// The hemispheric companion of an input file, MMDDHHZ.hemisphere.nc, read as the record the
// hemispheric model starts from.
#pragma once

#include <string>

#include "model_grid/hemisphere_analysis.h"

// Throws InputFileError "<path>: <what is wrong>" for a file it cannot take.
HemisphereAnalysis read_hemisphere_file(const std::string& path);
