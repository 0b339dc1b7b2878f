#include "forecast/driver/forecast_file_export.h"

#include <iostream>

#include "command_line/version_text.h"
#include "forecast/driver/analysis_time.h"
#include "forecast/hemisphere_display/hemisphere_settings_text.h"
#include "forecast/services/service_error.h"
#include "safe_output/safe_output.h"

namespace {

// A field of the active grid, row after row from north to south, each value times scale (the
// maps' decametres to metres, their 1e-5 s-1 to s-1).
FieldValues grid_values(const KovraRun& run, const GridField& field, double scale) {
    const int columns = run.geometry.grid_columns, rows = run.geometry.grid_rows;
    FieldValues values;
    values.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) values.push_back(float(double(field(i, j)) * scale));
    }
    return values;
}

}  // namespace

void keep_map_fields(KovraRun& run, int map_hour) {
    if (!exporting(run.run_export) || map_hour < 0 || map_hour > 36 || map_hour % 12 != 0) {
        return;
    }
    ForecastFileContent& file = run.run_export.forecast_file;
    const size_t k = static_cast<size_t>(map_hour / 12);
    file.height_m[k] = grid_values(run, run.grid.display_heights, 10.0);
    file.absolute_vorticity[k] = grid_values(run, run.grid.display_vorticity, 1e-5);
}

void keep_height_change(KovraRun& run, int k, const GridField& change) {
    if (!exporting(run.run_export) || k < 0 || k > 3) {
        return;
    }
    ForecastFileContent& file = run.run_export.forecast_file;
    file.height_change_m[static_cast<size_t>(k)] = grid_values(run, change, 1.0);
    // As on the map: the input file marks a missing initial change at every point.
    file.height_change_missing[static_cast<size_t>(k)] = k == 0 && change(1, 1) == MISSING_VALUE;
}

void write_forecast_file(const KovraRun& run) {
    if (!exporting(run.run_export)) {
        return;
    }
    const std::string name = run.driver.input_file_name;
    std::string why;
    std::optional<ReferenceTime> time = analysis_time(name, run.run_export.year, &why);
    if (!forecast_netcdf_built()) {
        time.reset();
        why = "this KOVRA was built without the netCDF library";
    }
    if (!time) {
        std::cerr << "KOVRA: warning: forecast.nc not written: " << why << "\n";
        return;
    }
    ForecastFileContent content = run.run_export.forecast_file;
    content.columns = run.geometry.grid_columns;
    content.rows = run.geometry.grid_rows;
    content.reference = *time;
    content.title = "KOVRA 36-hour barotropic 500 hPa forecast from " + name;
    content.history = version_text("KOVRA");
    content.source_file = name;
    const bool hemisphere = run.domain == ForecastDomain::hemisphere;
    content.scheme = hemisphere ? hemisphere_summary(run.hemisphere) : scheme_summary(run.scheme);
    for (const std::string& line : hemisphere ? hemisphere_settings_lines(run.hemisphere)
                                              : scheme_settings_lines(run.scheme)) {
        content.scheme_settings += (content.scheme_settings.empty() ? "" : "; ") + line;
    }
    content.domain = grid_domain_text(content.columns, content.rows);
    if (hemisphere) {
        content.domain =
            "hemisphere: the Northern Hemisphere's model, sampled at the " + content.domain;
    }
    const std::filesystem::path file = run.run_export.folder / "forecast.nc";
    try {
        write_forecast_netcdf(file.string(), content);
    } catch (const OutputFileError& error) {
        throw ServiceError("--export: cannot write " + file.string() + ": " + error.cause);
    }
}
