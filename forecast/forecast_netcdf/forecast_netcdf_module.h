// What the program and the netCDF module agree on: the module's three entry points, looked up by
// name once the module is loaded, and the interface number that tells a module of this build
// from one of another.
#pragma once

#include <string>

#include "forecast/forecast_netcdf/forecast_netcdf.h"
#include "model_grid/hemisphere_analysis.h"

#define KOVRA_NETCDF_EXPORT __attribute__((visibility("default")))

// Raised whenever ForecastFileContent or the entry points change.
constexpr int KOVRA_NETCDF_INTERFACE = 2;

// int kovra_netcdf_interface(): KOVRA_NETCDF_INTERFACE of the module's build.
using NetcdfInterfaceFunction = int (*)();
// bool kovra_netcdf_write(temporary, content, cause): the whole file written as temporary, or
// false with the netCDF library's cause (the file then to be removed by the caller).
using NetcdfWriteFunction = bool (*)(const char* temporary, const ForecastFileContent& content,
                                     std::string& cause);
// bool kovra_netcdf_read_hemisphere(path, analysis, error): a hemispheric companion read into
// analysis, or false with the whole line "<path>: <what is wrong>" in error.
using NetcdfReadHemisphereFunction = bool (*)(const char* path, HemisphereAnalysis& analysis,
                                              std::string& error);
