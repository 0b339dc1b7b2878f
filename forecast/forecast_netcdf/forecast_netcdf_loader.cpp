// Writing forecast.nc and reading a hemispheric companion through the netCDF module, opened the
// first time either is done and kept to the end of the program. The module is looked for where
// the window module is: beside the program, in the lib/kovra folder next to the program's
// folder, then in the installation.
#include <dlfcn.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "forecast/forecast_netcdf/forecast_netcdf.h"
#include "forecast/forecast_netcdf/forecast_netcdf_module.h"
#include "installed_data/installed_data.h"
#include "model_grid/hemisphere_analysis.h"
#include "model_grid/input_file.h"
#include "safe_output/safe_output.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* WRITE = "cannot write the output file";

// The module's entry points, found once.
struct NetcdfModule {
    NetcdfWriteFunction write = nullptr;
    NetcdfReadHemisphereFunction read_hemisphere = nullptr;
};

// Loads the module; a refusal is a line of what went wrong, which the caller names its file in.
struct ModuleRefusal {
    std::string cause;
    int error_number = 0;
};

const NetcdfModule& netcdf_module() {
    static NetcdfModule loaded;
    if (loaded.write != nullptr)
        return loaded;
    std::error_code ignored;
    for (const fs::path& place : module_places(KOVRA_NETCDF_MODULE)) {
        if (!fs::is_regular_file(place, ignored))
            continue;
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            throw ModuleRefusal{
                "cannot load the netCDF module " + place.string() + ": " + dlerror(), 0};
        const auto interface_of =
            reinterpret_cast<NetcdfInterfaceFunction>(dlsym(module, "kovra_netcdf_interface"));
        NetcdfModule found;
        found.write = reinterpret_cast<NetcdfWriteFunction>(dlsym(module, "kovra_netcdf_write"));
        found.read_hemisphere = reinterpret_cast<NetcdfReadHemisphereFunction>(
            dlsym(module, "kovra_netcdf_read_hemisphere"));
        if (interface_of == nullptr || found.write == nullptr || found.read_hemisphere == nullptr ||
            interface_of() != KOVRA_NETCDF_INTERFACE)
            throw ModuleRefusal{"the netCDF module " + place.string() +
                                    " belongs to another build of KOVRA; reinstall KOVRA",
                                0};
        loaded = found;
        return loaded;
    }
    throw ModuleRefusal{std::string("the netCDF module ") + KOVRA_NETCDF_MODULE +
                            " is not installed (looked beside the program and in " +
                            KOVRA_MODULES_INSTALLED + ")",
                        ENOENT};
}

}  // namespace

bool forecast_netcdf_built() {
    return true;
}

void write_forecast_netcdf(const std::string& path, const ForecastFileContent& content) {
    NetcdfWriteFunction write = nullptr;
    try {
        write = netcdf_module().write;
    } catch (const ModuleRefusal& refusal) {
        throw OutputFileError(WRITE, path, refusal.cause, refusal.error_number);
    }
    SafeOutput output = open_safe_output(path);
    write_safe_output_by_name(output);
    std::string cause;
    if (!write(output.temporary.c_str(), content, cause)) {
        discard_safe_output(output);
        throw OutputFileError(WRITE, path, cause, 0);
    }
    commit_safe_output(output);
}

HemisphereAnalysis read_hemisphere_companion(const std::string& path) {
    NetcdfReadHemisphereFunction read = nullptr;
    try {
        read = netcdf_module().read_hemisphere;
    } catch (const ModuleRefusal& refusal) {
        throw InputFileError(path + ": cannot be read: " + refusal.cause);
    }
    HemisphereAnalysis analysis;
    std::string error;
    if (!read(path.c_str(), analysis, error))
        throw InputFileError(error);
    return analysis;
}
