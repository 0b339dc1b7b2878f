// The model grid's map projection: polar stereographic, true at 60 N, oriented 105 W.
//
// The grid has 25 columns (i = 1..25, west to east) and 20 rows (j = 1..20, north to south)
// 254 km apart at 60 N. Where the grid lies is its placement: the grid point of the north
// pole. KOVRA's grid has the pole at (13, -8), so the 105 W meridian runs straight down
// column 13; another series of analyses may place the same grid elsewhere (the pole at
// (10, -11), say), and every conversion takes the placement as an argument for that.
// A point at distance r from the pole on the projection plane
// (r = R (1 + sin 60) tan(45 - lat/2)) and at longitude lon lies
//     x = r sin(lon + 105)  east of the pole,   y = r cos(lon + 105)  south of it,
// and its grid coordinates are i = pole_i + x / 254 km, j = pole_j + y / 254 km.
//
// The Eta analyses come on NCEP grid 6 of the same projection (53 x 45 points, 190.5 km,
// I6 west to east, J6 south to north, pole at (27, 49)); a model point is a grid-6 point by
// I6 = 27 + (i - pole_i) * 4/3 and J6 = 49 - (j - pole_j) * 4/3.
//
// Every function is a pure computation in double precision; latitudes and longitudes are in
// degrees, north and east positive (105 W is -105).
#pragma once

namespace grid_projection {

constexpr double EARTH_RADIUS_KM = 6371.2;            // km
constexpr double TRUE_LATITUDE_DEG = 60.0;            // degrees north
constexpr double ORIENTATION_LONGITUDE_DEG = -105.0;  // degrees east (105 W)
constexpr double GRID_SPACING_KM = 254.0;             // km, at the true latitude
constexpr double EARTH_ROTATION_RATE = 7.292e-5;      // s^-1

// Where the grid lies on the projection: the grid coordinates of the north pole.
struct GridPlacement {
    double pole_i = 13.0;  // grid column of the north pole
    double pole_j = -8.0;  // grid row of the north pole
};
// KOVRA's grid over North America.
constexpr GridPlacement MODEL_PLACEMENT{};

// NCEP grid 6, the grid of the Eta analyses.
constexpr int GRID6_COLUMNS = 53;
constexpr int GRID6_ROWS = 45;
constexpr double GRID6_SPACING_KM = 190.5;  // km
constexpr double GRID6_POLE_I = 27.0;
constexpr double GRID6_POLE_J = 49.0;

struct LatLon {
    double lat_deg = 0;  // degrees north
    double lon_deg = 0;  // degrees east, -180..180
};

// Fractional model grid coordinates: i grows to the east, j to the south.
struct GridPoint {
    double i = 0;
    double j = 0;
};

// Fractional NCEP grid-6 coordinates: I6 grows to the east, J6 to the north.
struct Grid6Point {
    double i6 = 0;
    double j6 = 0;
};

GridPoint latlon_to_grid(LatLon p, const GridPlacement& placement = MODEL_PLACEMENT);
LatLon grid_to_latlon(GridPoint g, const GridPlacement& placement = MODEL_PLACEMENT);

Grid6Point grid_to_grid6(GridPoint g, const GridPlacement& placement = MODEL_PLACEMENT);

// Map factor of the projection at a latitude: (1 + sin 60) / (1 + sin lat); 1 at 60 N.
double map_factor(double lat_deg);
// Coriolis parameter 2 Omega sin(lat), s^-1.
double coriolis_parameter(double lat_deg);

}  // namespace grid_projection
