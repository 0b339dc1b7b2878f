#include "forecast/hemisphere/analysis_on_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "model_grid/height_bounds.h"

namespace {

// The widest 500 hPa wind that is one: the strongest jets stay well below 150 m s-1, while
// fill values (9999, 1e20) and fields in other units lie far above.
constexpr double HIGHEST_WIND_MS = 200;

[[noreturn]] void refuse(const std::string& what) {
    throw std::invalid_argument("hemispheric analysis: " + what);
}

std::string place(const HemisphereAnalysis& a, std::size_t index) {
    const std::size_t columns = a.longitudes_deg.size();
    char text[64];
    std::snprintf(text, sizeof text, "%g N %g E", a.latitudes_deg[index / columns],
                  a.longitudes_deg[index % columns]);
    return text;
}

void check_values(const HemisphereAnalysis& a, const std::vector<double>& field, bool heights) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        const double value = field[i];
        const bool usable = heights ? std::isfinite(value) && value != MISSING_VALUE &&
                                          value >= LOWEST_INITIAL_HEIGHT_M &&
                                          value <= HIGHEST_500_HPA_HEIGHT_M
                                    : std::isfinite(value) && std::abs(value) <= HIGHEST_WIND_MS;
        if (!usable) {
            char text[64];
            std::snprintf(text, sizeof text, "%g", value);
            refuse(std::string(heights ? "height " : "wind ") + text + (heights ? " m" : " m s-1") +
                   " at " + place(a, i) + " is not a 500 hPa " + (heights ? "height" : "wind"));
        }
    }
}

}  // namespace

void check_hemisphere_analysis(const HemisphereAnalysis& a) {
    const std::vector<double>& lat = a.latitudes_deg;
    const std::vector<double>& lon = a.longitudes_deg;
    if (lat.size() < 2)
        refuse("it has " + std::to_string(lat.size()) + " rows, at least 2 are needed");
    double widest = 0;
    for (std::size_t k = 0; k < lat.size(); ++k) {
        if (!std::isfinite(lat[k]) || lat[k] > 90 || lat[k] < 0 || (k > 0 && lat[k] >= lat[k - 1]))
            refuse("the latitudes must decrease from the north to the equator within 90..0 N");
        if (k > 0)
            widest = std::max(widest, lat[k - 1] - lat[k]);
    }
    if (90 - lat.front() > widest || lat.back() > widest) {
        char text[96];
        std::snprintf(text, sizeof text, "its rows %g..%g N do not reach the pole and the equator",
                      lat.front(), lat.back());
        refuse(text);
    }
    const std::size_t columns = lon.size();
    bool even = columns >= 4 && lon[0] == 0;
    const double spacing = even ? 360.0 / double(columns) : 0;
    for (std::size_t i = 0; even && i < columns; ++i)
        even = std::isfinite(lon[i]) && std::abs(lon[i] - double(i) * spacing) <= 1e-6 * spacing;
    if (!even)
        refuse("the longitudes must start at 0 and run evenly eastward round the whole circle");
    const std::size_t points = lat.size() * columns;
    const std::string grid_size = std::to_string(lat.size()) + " x " + std::to_string(columns);
    if (a.height_m.size() != points)
        refuse(std::to_string(a.height_m.size()) + " heights for " + grid_size + " points");
    if (a.u_ms.size() != a.v_ms.size() || (!a.u_ms.empty() && a.u_ms.size() != points))
        refuse(std::to_string(a.u_ms.size()) + " eastward and " + std::to_string(a.v_ms.size()) +
               " northward winds for " + grid_size + " points");
    check_values(a, a.height_m, true);
    check_values(a, a.u_ms, false);
    check_values(a, a.v_ms, false);
}

std::vector<double> field_on_gaussian_rows(const HemisphereAnalysis& a,
                                           const std::vector<double>& field,
                                           const GaussianGrid& grid) {
    const std::vector<double>& lat = a.latitudes_deg;
    const int rows = int(lat.size());
    const int columns = int(a.longitudes_deg.size());
    const double spacing = 360.0 / columns;
    std::vector<double> out;
    out.reserve(grid.latitude_deg.size() * grid.longitudes);
    for (const double phi : grid.latitude_deg) {
        // The analysis rows k and k + 1 around phi, and the share of row k + 1.
        int k = 0;
        while (k < rows - 2 && lat[k + 1] > phi) ++k;
        const double share = std::clamp((lat[k] - phi) / (lat[k] - lat[k + 1]), 0.0, 1.0);
        for (int j = 0; j < grid.longitudes; ++j) {
            const double x = (360.0 * j / grid.longitudes) / spacing;
            const int i0 = std::min(int(std::floor(x)), columns - 1);
            const int i1 = (i0 + 1) % columns;
            const double east = x - i0;
            auto at = [&](int row, int column) {
                return field[std::size_t(row) * columns + column];
            };
            const double north = (1 - east) * at(k, i0) + east * at(k, i1);
            const double south = (1 - east) * at(k + 1, i0) + east * at(k + 1, i1);
            out.push_back((1 - share) * north + share * south);
        }
    }
    return out;
}
