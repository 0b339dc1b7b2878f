// The map projections a CF grid mapping names, on a spherical earth: a point's projection
// coordinates (metres, false easting and northing included) to its latitude and longitude.
// For files whose grid has x and y in metres and a grid_mapping but no 2-D latitude and
// longitude.
#pragma once

enum class ProjectionKind { LambertConformal, PolarStereographic };

struct MapProjection {
    ProjectionKind kind = ProjectionKind::LambertConformal;
    double radius_m = 6371229.0;  // the earth's, as WMO's GRIB sphere
    double false_easting_m = 0, false_northing_m = 0;
    // Lambert conformal: the standard parallels (equal for a tangent cone), the latitude of
    // the origin and the central meridian. Polar stereographic: the origin at the north (90)
    // or south (-90) pole, the longitude straight down from it (central_longitude) and the
    // parallel of true scale (first_parallel).
    double first_parallel = 0, second_parallel = 0;
    double origin_latitude = 0, central_longitude = 0;  // degrees
};

struct ProjectedPosition {
    double lat = 0, lon = 0;  // degrees north and east
};

// The latitude and longitude of the point at x, y (metres) of the projection.
ProjectedPosition projected_to_lat_lon(const MapProjection& p, double x_m, double y_m);
