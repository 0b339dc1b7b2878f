#include "forecast/driver/field_export.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "forecast/services/service_error.h"

namespace {

constexpr double DEGREES = 180.0 / std::numbers::pi;

std::ofstream open_table(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw ServiceError("--export: cannot write " + file.string());
    }
    return out;
}

void finish_table(std::ofstream& out, const std::filesystem::path& file) {
    out.flush();
    if (!out) {
        throw ServiceError("--export: writing " + file.string() + " failed");
    }
}

std::string number_text(double value, const char* format) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

LatLon grid_point_position(double i, double j) {
    const double x_km = (i - PROJECTION_POLE_I) * PROJECTION_GRID_SPACING_KM;  // east
    const double y_km =
        (j - PROJECTION_POLE_J) * PROJECTION_GRID_SPACING_KM;  // away from the pole along 105 W
    const double r_km = std::hypot(x_km, y_km);
    const double scale_km =
        PROJECTION_EARTH_RADIUS_KM * (1.0 + std::sin(PROJECTION_TRUE_LATITUDE_DEG / DEGREES));
    LatLon position;
    position.latitude_deg = 90.0 - 2.0 * std::atan(r_km / scale_km) * DEGREES;
    double longitude = PROJECTION_ORIENTATION_DEG + std::atan2(x_km, y_km) * DEGREES;
    if (longitude > 180.0) {
        longitude -= 360.0;
    } else if (longitude <= -180.0) {
        longitude += 360.0;
    }
    position.longitude_deg = longitude;
    return position;
}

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
    std::ofstream out = open_table(file);
    out << "i,j,x,y,latitude,longitude," << value_name << "\n";
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            const LatLon position = grid_point_position(i, j);
            const float x = static_cast<size_t>(i) < grid_x.size() ? grid_x[i] : 0.0f;
            const float y = static_cast<size_t>(j) < grid_y.size() ? grid_y[j] : 0.0f;
            out << i << ',' << j << ',' << number_text(x, "%g") << ',' << number_text(y, "%g")
                << ',' << number_text(position.latitude_deg, "%.3f") << ','
                << number_text(position.longitude_deg, "%.3f") << ','
                << number_text(field(i, j), "%.9g") << "\n";
        }
    }
    finish_table(out, file);
}

void write_run_log(const RunExport& run) {
    if (!exporting(run)) {
        return;
    }
    const std::filesystem::path file = run.folder / "run_log.csv";
    std::ofstream out = open_table(file);
    out << "step,forecast_hour,sweeps,smoothed\n";
    int step = 0;
    for (const RunLogEntry& entry : run.log) {
        out << ++step << ',' << number_text(entry.forecast_hour, "%.9g") << ',' << entry.sweeps
            << ',' << (entry.smoothed ? 1 : 0) << "\n";
    }
    finish_table(out, file);
}
