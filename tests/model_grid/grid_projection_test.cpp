// The model grid's projection: against the positions the Eta analysis gives for its own grid,
// which is the same projection at another spacing, and against the geography it covers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "model_grid/grid_field.h"
#include "model_grid/grid_projection.h"

using namespace grid_projection;

TEST(GridProjection, EveryEtaGridPointProjectsOntoItsOwnGridCoordinates) {
    std::ifstream in(std::string(SOURCE_ROOT) +
                     "/tools/data_sources/analyses/eta_1995102400_grid6_500hpa.txt");
    ASSERT_TRUE(in);
    std::string line;
    int points = 0;
    double worst = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream f(line);
        int i6 = 0, j6 = 0;
        double lat = 0, lon = 0;
        f >> i6 >> j6 >> lat >> lon;
        const Grid6Point g = grid_to_grid6(latlon_to_grid({lat, lon}));
        worst = std::max(worst, std::hypot(g.i6 - i6, g.j6 - j6));
        ++points;
    }
    EXPECT_EQ(points, 53 * 45);
    EXPECT_LT(worst, 1e-3);  // the file's positions carry 4 decimals
}

TEST(GridProjection, PoleAndOrientationMeridian) {
    const GridPoint pole = latlon_to_grid({90, 0});
    EXPECT_NEAR(pole.i, 13.0, 1e-9);
    EXPECT_NEAR(pole.j, -8.0, 1e-9);
    for (double lat : {70.0, 50.0, 30.0}) EXPECT_NEAR(latlon_to_grid({lat, -105}).i, 13.0, 1e-9);
    // East of 105 W lies to the right of column 13, and rows grow southward.
    EXPECT_GT(latlon_to_grid({45, -90}).i, 13.0);
    EXPECT_GT(latlon_to_grid({40, -105}).j, latlon_to_grid({50, -105}).j);
    // 254 km apart at 60 N along the meridian.
    const double km_per_degree = EARTH_RADIUS_KM * std::numbers::pi / 180.0;
    const double dj = latlon_to_grid({59.5, -105}).j - latlon_to_grid({60.5, -105}).j;
    EXPECT_NEAR(dj * GRID_SPACING_KM, km_per_degree, 0.01);
}

TEST(GridProjection, GridToLatLonInvertsLatLonToGrid) {
    for (int j = 1; j <= MAX_GRID_ROWS; j += 3)
        for (int i = 1; i <= MAX_GRID_COLUMNS; i += 4) {
            const LatLon p = grid_to_latlon({double(i), double(j)});
            const GridPoint g = latlon_to_grid(p);
            EXPECT_NEAR(g.i, i, 1e-9);
            EXPECT_NEAR(g.j, j, 1e-9);
        }
    // Model (1, 1) is grid-6 (11, 37); model (25, 20) is (43, 11 2/3).
    EXPECT_NEAR(grid_to_grid6({1, 1}).i6, 11.0, 1e-12);
    EXPECT_NEAR(grid_to_grid6({1, 1}).j6, 37.0, 1e-12);
    EXPECT_NEAR(grid_to_grid6({25, 20}).j6, 49.0 - 28.0 * 4.0 / 3.0, 1e-12);
}

TEST(GridProjection, MapFactorAndCoriolisParameter) {
    EXPECT_NEAR(map_factor(60.0), 1.0, 1e-15);
    EXPECT_NEAR(map_factor(90.0), (1 + std::sqrt(3.0) / 2) / 2, 1e-15);
    EXPECT_GT(map_factor(30.0), 1.2);
    EXPECT_NEAR(coriolis_parameter(90.0), 1.4584e-4, 1e-12);
    EXPECT_NEAR(coriolis_parameter(30.0), 7.292e-5, 1e-12);
}

TEST(GridProjection, PlacesTheGridOverNorthAmerica) {
    // Straight below the pole the meridian is 105 W.
    const LatLon below_pole = grid_to_latlon({13, 10});
    EXPECT_NEAR(below_pole.lon_deg, -105.0, 1e-9);
    // r = R (1 + sin 60) tan(45 - lat / 2) with r = 18 grid lengths.
    EXPECT_NEAR(below_pole.lat_deg, 47.9, 0.1);
    // At the pole itself.
    EXPECT_NEAR(grid_to_latlon({13, -8}).lat_deg, 90.0, 1e-9);
    // East of the meridian is east: column 25 lies at a longitude greater than 105 W.
    EXPECT_GT(grid_to_latlon({25, 10}).lon_deg, -105.0);
    EXPECT_LT(grid_to_latlon({1, 10}).lon_deg, -105.0);
    // The south-east corner lies over the western Atlantic or the Caribbean, the grid's
    // north-west corner in the Pacific off Alaska.
    const LatLon south_east = grid_to_latlon({25, 20});
    EXPECT_GT(south_east.lat_deg, 15);
    EXPECT_LT(south_east.lat_deg, 35);
    EXPECT_GT(south_east.lon_deg, -85);
    EXPECT_LT(south_east.lon_deg, -50);
    const LatLon north_west = grid_to_latlon({1, 1});
    EXPECT_LT(north_west.lon_deg, -140);
}
