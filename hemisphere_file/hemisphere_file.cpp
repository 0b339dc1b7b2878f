// Placeholder until the reader is in: every companion is refused.
#include "hemisphere_file/hemisphere_file.h"

#include "model_grid/input_file.h"

HemisphereAnalysis read_hemisphere_file(const std::string& path) {
    throw InputFileError(path + ": cannot be read yet");
}
