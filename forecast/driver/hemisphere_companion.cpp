#include "forecast/driver/hemisphere_companion.h"

#include <filesystem>
#include <system_error>

#include "forecast/forecast_netcdf/forecast_netcdf.h"
#include "forecast/hemisphere_display/companion_check.h"
#include "forecast/services/files.h"
#include "model_grid/input_file.h"

HemisphereAnalysis read_input_companion(const KovraRun& run) {
    const std::string& input = run.driver.input_file_name;
    const std::string companion = hemisphere_companion_name(input);
    const std::string path = resolve_file_name(run.pc.files, companion);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw ServiceError(companion_refusal(companion, input, "not found"));
    HemisphereAnalysis analysis;
    try {
        analysis = read_hemisphere_companion(path);
    } catch (const InputFileError& refused) {
        throw ServiceError(companion_reader_refusal(companion, path, input, refused.what()));
    }
    if (const auto refusal =
            companion_time_refusal(companion, input, run.run_export.year, analysis))
        throw ServiceError(*refusal);
    return analysis;
}
