// Inverse formulas of the spherical Lambert conformal conic and polar stereographic
// projections (map_projection.h), as in the standard references on map projections.
#include "ingest/map_projection.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double RADIAN = std::numbers::pi / 180.0;

// Zero at the south pole, 1 at the equator and unbounded toward the north pole; the callers pass
// it radians, not degrees.
double tan_half(double lat_rad) {
    return std::tan(std::numbers::pi / 4 + lat_rad / 2);
}

// Takes x and y with the false easting and northing already removed. The cone constant n must not
// be zero, since f and the latitude both divide by it.
ProjectedPosition lambert(const MapProjection& p, double x, double y) {
    const double phi1 = p.first_parallel * RADIAN, phi2 = p.second_parallel * RADIAN;
    // Equal parallels would make the quotient 0 / 0, so a tangent cone takes the sine directly.
    // Parallels 30 and 60 give 0.5493 / 0.7677, about 0.716.
    const double n = std::fabs(phi1 - phi2) < 1e-10 ? std::sin(phi1)
                                                    : std::log(std::cos(phi1) / std::cos(phi2)) /
                                                          std::log(tan_half(phi2) / tan_half(phi1));
    const double f = std::cos(phi1) * std::pow(tan_half(phi1), n) / n;
    const double rho0 = p.radius_m * f / std::pow(tan_half(p.origin_latitude * RADIAN), n);
    // A southern cone has negative n, f and rho0. Flipping rho and both atan2 arguments keeps the
    // power's base positive and theta zero on the central meridian.
    const double sign = n < 0 ? -1.0 : 1.0;
    const double rho = sign * std::hypot(x, rho0 - y);
    const double theta = std::atan2(sign * x, sign * (rho0 - y));
    ProjectedPosition out;
    // Zero rho is the cone's apex, the pole, where the power formula would divide by zero.
    out.lat = rho == 0
                  ? sign * 90.0
                  : (2 * std::atan(std::pow(p.radius_m * f / rho, 1 / n)) - std::numbers::pi / 2) /
                        RADIAN;
    out.lon = p.central_longitude + theta / n / RADIAN;
    return out;
}

ProjectedPosition polar_stereographic(const MapProjection& p, double x, double y) {
    const bool north = p.origin_latitude > 0;
    const double true_scale = std::fabs(p.first_parallel) * RADIAN;
    // The scale at the pole that makes the map true at the given parallel: 60 degrees gives (1 +
    // 0.866) / 2 = 0.933.
    const double k0 = (1 + std::sin(true_scale)) / 2;
    const double rho = std::hypot(x, y);
    const double colatitude = 2 * std::atan(rho / (2 * p.radius_m * k0)) / RADIAN;
    ProjectedPosition out;
    out.lat = north ? 90 - colatitude : colatitude - 90;
    out.lon = p.central_longitude + std::atan2(x, north ? -y : y) / RADIAN;
    return out;
}

}  // namespace

ProjectedPosition projected_to_lat_lon(const MapProjection& p, double x_m, double y_m) {
    const double x = x_m - p.false_easting_m, y = y_m - p.false_northing_m;
    return p.kind == ProjectionKind::LambertConformal ? lambert(p, x, y)
                                                      : polar_stereographic(p, x, y);
}
