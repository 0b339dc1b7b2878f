#include "verification/grid_placement.h"

#include <cmath>

namespace gp = grid_projection;

namespace {

// Map factors written from the projection in single precision agree to about 1e-7; a grid
// moved by a tenth of a grid length differs by a thousandth or more.
constexpr double MAP_FACTOR_TOLERANCE = 1e-4;
// The pole is found to about 1e-4 grid lengths; rounding to 1e-3 gives the placement as written.
constexpr double POLE_ROUNDING = 1000;

constexpr double PI = 3.14159265358979323846;

// Squared distance from the pole in grid lengths of the point whose map factor is m; negative
// when m is no map factor of the projection.
double pole_distance_squared(double m) {
    const double sin_true = std::sin(gp::TRUE_LATITUDE_DEG * PI / 180);
    const double sin_lat = (1 + sin_true) / m - 1;
    if (!(m > 0) || !(sin_lat >= -1 && sin_lat <= 1))
        return -1;
    const double lat = std::asin(sin_lat);
    const double r =
        gp::EARTH_RADIUS_KM * (1 + sin_true) * std::tan(PI / 4 - lat / 2) / gp::GRID_SPACING_KM;
    return r * r;
}

bool agrees(const GridField& map_factor, int columns, int rows, const gp::GridPlacement& p) {
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            const double expected =
                gp::map_factor(gp::grid_to_latlon({double(i), double(j)}, p).lat_deg);
            if (!(std::fabs(double(map_factor(i, j)) - expected) <=
                  MAP_FACTOR_TOLERANCE * expected))
                return false;
        }
    }
    return true;
}

}  // namespace

std::optional<gp::GridPlacement> placement_of_grid(const GridField& map_factor, int columns,
                                                   int rows) {
    if (columns < 2 || rows < 2)
        return std::nullopt;
    // r^2(i + 1, j) - r^2(i, j) = 2 i + 1 - 2 pole_i, and the same down the rows.
    double sum_i = 0, sum_j = 0;
    int count_i = 0, count_j = 0;
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            const double here = pole_distance_squared(map_factor(i, j));
            if (here < 0)
                return std::nullopt;
            if (i < columns) {
                sum_i += (2.0 * i + 1 - (pole_distance_squared(map_factor(i + 1, j)) - here)) / 2;
                ++count_i;
            }
            if (j < rows) {
                sum_j += (2.0 * j + 1 - (pole_distance_squared(map_factor(i, j + 1)) - here)) / 2;
                ++count_j;
            }
        }
    }
    const gp::GridPlacement found{std::round(sum_i / count_i * POLE_ROUNDING) / POLE_ROUNDING,
                                  std::round(sum_j / count_j * POLE_ROUNDING) / POLE_ROUNDING};
    if (!agrees(map_factor, columns, rows, found))
        return std::nullopt;
    return found;
}
