// The companion's reader in a build without the netCDF library: every companion is refused.
#include "hemisphere_file/hemisphere_file.h"
#include "model_grid/input_file.h"

HemisphereAnalysis read_hemisphere_file(const std::string& path) {
    throw InputFileError(path +
                         ": this build cannot read hemispheric companions: it needs netCDF "
                         "(libnetcdf-dev)");
}
