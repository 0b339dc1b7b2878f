// Writing forecast.nc through the netCDF module, opened the first time a file is written and
// kept to the end of the program. The module is looked for where the window module is: beside
// the program, in the lib/kovra folder next to the program's folder, then in the installation.
#include <dlfcn.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "forecast/forecast_netcdf/forecast_netcdf.h"
#include "forecast/forecast_netcdf/forecast_netcdf_module.h"
#include "installed_data/installed_data.h"
#include "safe_output/safe_output.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* WRITE = "cannot write the output file";

// The module's writer; throws OutputFileError naming path when there is none to be had.
NetcdfWriteFunction module_writer(const std::string& path) {
    static NetcdfWriteFunction writer = nullptr;
    if (writer != nullptr)
        return writer;
    std::error_code ignored;
    for (const fs::path& place : module_places(KOVRA_NETCDF_MODULE)) {
        if (!fs::is_regular_file(place, ignored))
            continue;
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            throw OutputFileError(
                WRITE, path, "cannot load the netCDF module " + place.string() + ": " + dlerror(),
                0);
        const auto interface_of =
            reinterpret_cast<NetcdfInterfaceFunction>(dlsym(module, "kovra_netcdf_interface"));
        const auto write =
            reinterpret_cast<NetcdfWriteFunction>(dlsym(module, "kovra_netcdf_write"));
        if (interface_of == nullptr || write == nullptr || interface_of() != KOVRA_NETCDF_INTERFACE)
            throw OutputFileError(WRITE, path,
                                  "the netCDF module " + place.string() +
                                      " belongs to another build of KOVRA; reinstall KOVRA",
                                  0);
        writer = write;
        return writer;
    }
    throw OutputFileError(WRITE, path,
                          std::string("the netCDF module ") + KOVRA_NETCDF_MODULE +
                              " is not installed (looked beside the program and in " +
                              KOVRA_MODULES_INSTALLED + ")",
                          ENOENT);
}

}  // namespace

bool forecast_netcdf_built() {
    return true;
}

void write_forecast_netcdf(const std::string& path, const ForecastFileContent& content) {
    const NetcdfWriteFunction write = module_writer(path);
    SafeOutput output = open_safe_output(path);
    write_safe_output_by_name(output);
    std::string cause;
    if (!write(output.temporary.c_str(), content, cause)) {
        discard_safe_output(output);
        throw OutputFileError(WRITE, path, cause, 0);
    }
    commit_safe_output(output);
}

#include "model_grid/hemisphere_analysis.h"
#include "model_grid/input_file.h"

// Placeholder until the module reads companions.
HemisphereAnalysis read_hemisphere_companion(const std::string& path) {
    throw InputFileError(path + ": hemispheric companions cannot be read yet");
}
