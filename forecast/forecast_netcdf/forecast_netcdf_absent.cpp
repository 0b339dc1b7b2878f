// A build without the netCDF library writes no forecast file; the export says so.
#include <cerrno>

#include "forecast/forecast_netcdf/forecast_netcdf.h"
#include "safe_output/safe_output.h"

bool forecast_netcdf_built() {
    return false;
}

void write_forecast_netcdf(const std::string& path, const ForecastFileContent&) {
    throw OutputFileError("cannot write the output file", path,
                          "this KOVRA was built without the netCDF library", ENOTSUP);
}

#include "model_grid/hemisphere_analysis.h"
#include "model_grid/input_file.h"

HemisphereAnalysis read_hemisphere_companion(const std::string& path) {
    throw InputFileError(path +
                         ": this KOVRA is built without netCDF (libnetcdf-dev) and cannot read it");
}
