#include "forecast/driver/field_export.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "forecast/services/service_error.h"
#include "model_grid/grid_projection.h"
#include "safe_output/safe_output.h"

namespace {

// A table is made in memory and written whole or not at all, so a failed run keeps the
// export of an earlier one as it was.
std::ostringstream open_table(const std::filesystem::path&) {
    return std::ostringstream();
}

void finish_table(const std::ostringstream& out, const std::filesystem::path& file) {
    try {
        write_whole_file(file.string(), out.view());
    } catch (const OutputFileError& error) {
        throw ServiceError("--export: cannot write " + file.string() + ": " + error.cause);
    }
}

std::string formatted_number(double value, const char* format) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

bool exporting(const RunExport& run) {
    return !run.folder.empty();
}

void write_field_table(const RunExport& run, std::string_view name, std::string_view value_name,
                       const GridField& field, int columns, int rows, std::span<const float> grid_x,
                       std::span<const float> grid_y) {
    if (!exporting(run)) {
        return;
    }
    const std::filesystem::path file = run.folder / (std::string(name) + ".csv");
    std::ostringstream out = open_table(file);
    out << "i,j,x,y,latitude,longitude," << value_name << "\n";
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            const grid_projection::LatLon position =
                grid_projection::grid_to_latlon({double(i), double(j)});
            const float x = static_cast<size_t>(i) < grid_x.size() ? grid_x[i] : 0.0f;
            const float y = static_cast<size_t>(j) < grid_y.size() ? grid_y[j] : 0.0f;
            out << i << ',' << j << ',' << formatted_number(x, "%g") << ','
                << formatted_number(y, "%g") << ',' << formatted_number(position.lat_deg, "%.3f")
                << ',' << formatted_number(position.lon_deg, "%.3f") << ','
                << formatted_number(field(i, j), "%.9g") << "\n";
        }
    }
    finish_table(out, file);
}

void write_run_log(const RunExport& run) {
    if (!exporting(run)) {
        return;
    }
    const std::filesystem::path file = run.folder / "run_log.csv";
    std::ostringstream out = open_table(file);
    out << "step,forecast_hour,sweeps,smoothed\n";
    int step = 0;
    for (const RunLogEntry& entry : run.log) {
        out << ++step << ',' << formatted_number(entry.forecast_hour, "%.9g") << ',' << entry.sweeps
            << ',' << (entry.smoothed ? 1 : 0) << "\n";
    }
    finish_table(out, file);

    const std::filesystem::path notes = run.folder / "run_log.txt";
    std::ostringstream text = open_table(notes);
    text << "scheme " << scheme_summary(run.scheme) << "\n";
    for (const std::string& line : scheme_settings_lines(run.scheme)) text << line << "\n";
    for (const std::string& warning : run.warnings) text << "warning " << warning << "\n";
    finish_table(text, notes);
}
