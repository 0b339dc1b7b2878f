#include "forecast/driver/field_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "forecast/driver/valid_time.h"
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
#if defined(__EMSCRIPTEN__)
        write_whole_file(file.string(), out.str());  // its C++ library has no view()
#else
        write_whole_file(file.string(), out.view());
#endif
    } catch (const OutputFileError& error) {
        throw ServiceError("--export: cannot write " + file.string() + ": " + error.cause);
    }
}

std::string formatted_number(double value, const char* format) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Numbers as printf writes them in the C locale ("%g" is general with 6 digits), without its
// parsing of a format and its locale at every number.
// (emscripten's C++ library has no floating-point to_chars: the page writes them with printf.)
void append_number(std::string& out, double value, std::chars_format format, int precision) {
    char text[48];
#if defined(__EMSCRIPTEN__)
    const char* form = format == std::chars_format::fixed ? "%.*f" : "%.*g";
    const int length = std::snprintf(text, sizeof text, form, precision, value);
    out.append(text, static_cast<size_t>(std::clamp(length, 0, int{sizeof text} - 1)));
#else
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, format, precision);
    out.append(text, end.ptr);
#endif
}

void append_number(std::string& out, int value) {
    char text[16];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    out.append(text, end.ptr);
}

// The latitude and longitude of every model grid point, worked out once per run: every table
// has the same points.
using PointPositions =
    std::array<std::array<grid_projection::LatLon, MAX_GRID_ROWS + 1>, MAX_GRID_COLUMNS + 1>;

const PointPositions& grid_point_positions() {
    static const PointPositions positions = [] {
        PointPositions table{};
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i)
            for (int j = 1; j <= MAX_GRID_ROWS; ++j)
                table[i][j] = grid_projection::grid_to_latlon({double(i), double(j)});
        return table;
    }();
    return positions;
}

// Every point's first six columns, for a grid of columns x rows points at grid_x, grid_y.
void make_point_columns(PointColumns& made, int columns, int rows, std::vector<float> grid_x,
                        std::vector<float> grid_y) {
    const PointPositions& positions = grid_point_positions();
    made.text.clear();
    made.ends.clear();
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            const grid_projection::LatLon& position = positions[i][j];
            const float x = static_cast<size_t>(i) < grid_x.size() ? grid_x[i] : 0.0f;
            const float y = static_cast<size_t>(j) < grid_y.size() ? grid_y[j] : 0.0f;
            std::string& out = made.text;
            append_number(out, i);
            out += ',';
            append_number(out, j);
            out += ',';
            append_number(out, x, std::chars_format::general, 6);
            out += ',';
            append_number(out, y, std::chars_format::general, 6);
            out += ',';
            append_number(out, position.lat_deg, std::chars_format::fixed, 3);
            out += ',';
            append_number(out, position.lon_deg, std::chars_format::fixed, 3);
            out += ',';
            made.ends.push_back(out.size());
        }
    }
    made.columns = columns;
    made.rows = rows;
    made.grid_x = std::move(grid_x);
    made.grid_y = std::move(grid_y);
}

}  // namespace

bool exporting(const RunExport& run) {
    return !run.folder.empty();
}

void write_field_table(RunExport& run, std::string_view name, std::string_view value_name,
                       const GridField& field, int columns, int rows, std::span<const float> grid_x,
                       std::span<const float> grid_y) {
    if (!exporting(run)) {
        return;
    }
    const std::filesystem::path file = run.folder / (std::string(name) + ".csv");
    const int shown_columns = std::clamp(columns, 0, MAX_GRID_COLUMNS);
    const int shown_rows = std::clamp(rows, 0, MAX_GRID_ROWS);
    PointColumns& point_columns = run.point_columns;
    std::vector<float> xs(grid_x.begin(), grid_x.end()), ys(grid_y.begin(), grid_y.end());
    if (point_columns.columns != shown_columns || point_columns.rows != shown_rows ||
        point_columns.grid_x != xs || point_columns.grid_y != ys || point_columns.ends.empty()) {
        make_point_columns(point_columns, shown_columns, shown_rows, std::move(xs), std::move(ys));
    }
    std::string out;
    out.reserve(64 + point_columns.text.size() + size_t(shown_columns) * size_t(shown_rows) * 16);
    out.append("i,j,x,y,latitude,longitude,").append(value_name).append("\n");
    size_t point = 0, start = 0;
    for (int j = 1; j <= shown_rows; ++j) {
        for (int i = 1; i <= shown_columns; ++i, ++point) {
            const size_t end = point_columns.ends[point];
            out.append(point_columns.text, start, end - start);
            start = end;
            append_number(out, field(i, j), std::chars_format::general, 9);
            out += '\n';
        }
    }
    try {
        write_whole_file(file.string(), out);
    } catch (const OutputFileError& error) {
        throw ServiceError("--export: cannot write " + file.string() + ": " + error.cause);
    }
}

void write_run_log(const RunExport& run, const ForecastScheme& scheme,
                   const std::string& input_file_name) {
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
    if (run.domain_lines.empty()) {
        text << "scheme " << scheme_summary(scheme) << "\n";
        for (const std::string& line : scheme_settings_lines(scheme)) text << line << "\n";
    }
    for (const std::string& line : run.domain_lines) text << line << "\n";
    // When each map is valid, from the input's name (and --year where the date needs it), and
    // the unit of the heights of the tables.
    text << "input " << input_file_name << "\n";
    for (const int hours : {0, 12, 24, 36}) {
        const std::optional<ReferenceTime> valid = valid_time(input_file_name, run.year, hours);
        text << "valid " << hours << " h "
             << (valid ? valid_time_text(*valid).substr(6) : "unknown") << "\n";
    }
    text << "units heights dam, height changes m, vorticity 1e-5 s-1\n";
    for (const std::string& warning : run.warnings) text << "warning " << warning << "\n";
    finish_table(text, notes);
}
