#include "model_grid/grid_projection.h"

#include <cmath>
#include <numbers>

namespace grid_projection {

namespace {

constexpr double DEG = std::numbers::pi / 180.0;

// Distance on the projection plane from the pole per unit of tan(45 - lat/2), km.
double plane_scale_km() {
    return EARTH_RADIUS_KM * (1.0 + std::sin(TRUE_LATITUDE_DEG * DEG));
}

}  // namespace

GridPoint latlon_to_grid(LatLon p, const GridPlacement& placement) {
    const double r = plane_scale_km() * std::tan((45.0 - p.lat_deg / 2.0) * DEG);
    const double dlon = (p.lon_deg - ORIENTATION_LONGITUDE_DEG) * DEG;
    const double x = r * std::sin(dlon);  // km east of the pole
    const double y = r * std::cos(dlon);  // km south of the pole (down the 105 W meridian)
    return {placement.pole_i + x / GRID_SPACING_KM, placement.pole_j + y / GRID_SPACING_KM};
}

LatLon grid_to_latlon(GridPoint g, const GridPlacement& placement) {
    const double x = (g.i - placement.pole_i) * GRID_SPACING_KM;
    const double y = (g.j - placement.pole_j) * GRID_SPACING_KM;
    const double r = std::hypot(x, y);
    const double lat = 90.0 - 2.0 * std::atan(r / plane_scale_km()) / DEG;
    double lon = ORIENTATION_LONGITUDE_DEG + (r == 0.0 ? 0.0 : std::atan2(x, y) / DEG);
    if (lon < -180.0)
        lon += 360.0;
    if (lon > 180.0)
        lon -= 360.0;
    return {lat, lon};
}

Grid6Point grid_to_grid6(GridPoint g, const GridPlacement& placement) {
    const double ratio = GRID_SPACING_KM / GRID6_SPACING_KM;  // 4/3
    return {GRID6_POLE_I + (g.i - placement.pole_i) * ratio,
            GRID6_POLE_J - (g.j - placement.pole_j) * ratio};
}

double map_factor(double lat_deg) {
    return (1.0 + std::sin(TRUE_LATITUDE_DEG * DEG)) / (1.0 + std::sin(lat_deg * DEG));
}

double coriolis_parameter(double lat_deg) {
    return 2.0 * EARTH_ROTATION_RATE * std::sin(lat_deg * DEG);
}

}  // namespace grid_projection
