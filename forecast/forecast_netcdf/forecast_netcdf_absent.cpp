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
