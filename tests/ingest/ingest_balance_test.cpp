// The linear balance and the harmonic extension against answers known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ingest/harmonic_extension.h"
#include "ingest/linear_balance.h"
#include "tests/ingest/ingest_test_files.h"
#include "tests/ingest/ingest_test_support.h"

namespace {

using namespace ingest_test;
constexpr double PI = std::numbers::pi;

TEST(IngestBalance, AWaveOnAUniformPlaneComesBackAsItsGeostrophicHeights) {
    // f and m constant: linear balance is PHI = f psi plus a harmonic part, which the edge
    // values fix to nothing. psi: a wave 4000 km long in X and 5000 km in Y (about 15 m/s)
    // on a westerly of 10 m/s, so psi changes along every side of the grid.
    BalanceGrid g;
    g.columns = 25;
    g.rows = 20;
    g.spacing_m = 254000;
    g.map_factor.assign(500, 1.0);
    g.coriolis.assign(500, 1.0e-4);
    const double A = 1.0e7, k = 2 * PI / 4.0e6, l = 2 * PI / 5.0e6, west = 10.0;
    std::vector<double> wx(500), wy(500), heights(500);
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 25; ++i) {
            const double X = i * g.spacing_m, Y = -j * g.spacing_m;  // Y northward
            const double psi = A * std::cos(k * X) * std::cos(l * Y) - west * Y;
            const size_t n = static_cast<size_t>(j) * 25 + i;
            wx[n] = A * l * std::cos(k * X) * std::sin(l * Y) + west;  // -d psi / dY
            wy[n] = -A * k * std::sin(k * X) * std::cos(l * Y);        //  d psi / dX
            heights[n] = (50000.0 + 1.0e-4 * psi) / STANDARD_GRAVITY;
        }
    const std::vector<double> balanced = balanced_heights(g, wx, wy, heights);
    double largest = 0;
    for (size_t n = 0; n < 500; ++n)
        largest = std::max(largest, std::fabs(balanced[n] - heights[n]));
    // Second-order differences of a wave of 16 grid lengths: about 2 % of its 100 m.
    EXPECT_LT(largest, 3.0);
    EXPECT_GT(largest, 0.0);
}

// Solid rotation, u = w a cos(lat), v = 0 on the sphere: lap PHI = div(f grad psi) has the
// solution PHI = -Omega w a^2 sin^2(lat) + constant. Here w a = 28 m/s (22 m/s at 38 N); the
// heights fall 1300 m from the equator to the pole.
constexpr double EARTH_RADIUS_M = grid_projection::EARTH_RADIUS_KM * 1000.0;
constexpr double ROTATION = 28.0 / EARTH_RADIUS_M;  // w, s^-1

double rotation_height(double lat) {
    const double s = std::sin(lat * PI / 180);
    return (56000.0 - grid_projection::EARTH_ROTATION_RATE * ROTATION * EARTH_RADIUS_M *
                          EARTH_RADIUS_M * s * s) /
           STANDARD_GRAVITY;
}
double rotation_east(double lat) {
    return ROTATION * EARTH_RADIUS_M * std::cos(lat * PI / 180);
}

// The largest difference between the balance block and the solid rotation's heights.
double balance_error(const InputFile& in) {
    double largest = 0;
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 25; ++i)
            largest = std::max(largest, std::fabs(in.block(121, i, j) -
                                                  rotation_height(model_point(i, j).lat_deg)));
    return largest;
}

TEST(IngestBalance, SolidRotationReadFromFilesGivesItsBalancedHeightsOnTheRealGrid) {
    // The analysed heights are the exact ones, so the balance block must agree with them
    // inside the grid too, whichever way the file gives the wind: east and north components
    // on a latitude/longitude grid, components along a projected grid's axes in netCDF, or
    // GRIB on a Lambert grid with the wind earth-relative or relative to the grid (as NAM's).
    ScratchFolder scratch("rotation");
    const fs::path& folder = scratch.path;
    std::vector<std::pair<std::string, fs::path>> sources;
    for (bool projected : {false, true}) {
        NetcdfLayout layout;
        layout.height = [](double, int, double lat, double) { return rotation_height(lat); };
        layout.winds = true;
        layout.u = [](double, int, double lat, double) { return rotation_east(lat); };
        layout.v = [](double, int, double, double) { return 0.0; };
        layout.projected = projected;
        if (projected) {
            layout.columns = 56;  // 127 km apart from model point (-2, 23) east and north
            layout.rows = 50;
        }
        const fs::path path = folder / (projected ? "projected.nc" : "latlon.nc");
        write_netcdf(path.string(), layout);
        sources.emplace_back(projected ? "netCDF x_wind, y_wind" : "netCDF eastward, northward",
                             path);
    }
    for (bool grid_relative : {false, true}) {
        const GribGrid grid = lambert_60km_grid();
        const fs::path path = folder / (grid_relative ? "grid.grib2" : "earth.grib2");
        append_grib2(path.string(), grid, "gh", 500, 20070124, 0,
                     [](double lat, double) { return rotation_height(lat); });
        append_grib2_wind(
            path.string(), grid, 20070124, 0, [](double lat, double) { return rotation_east(lat); },
            [](double, double) { return 0.0; }, grid_relative);
        sources.emplace_back(grid_relative ? "GRIB Lambert, grid-relative" : "GRIB Lambert", path);
    }
    for (const auto& [what, path] : sources) {
        const fs::path output = folder / "rotation.50R";
        const IngestRun run = ingest({path.string(), output.string()});
        ASSERT_EQ(run.status, 0) << what << ": " << run.err;
        EXPECT_NE(run.out.find("balance heights from the 500 hPa wind"), std::string::npos);
        const double largest = balance_error(InputFile(output));
        // Second-order differences over 254 km of a field that varies on the earth's radius:
        // centimetres.
        EXPECT_LT(largest, 0.1) << what;
        std::printf("solid rotation, %s: largest error of the balanced heights %.3f m\n",
                    what.c_str(), largest);
    }
}

TEST(IngestBalance, TheHarmonicExtensionKeepsTheCoveredPointsAndMakesNoNewExtremum) {
    // A sloping field known only in the south-east, like a continental source.
    std::vector<double> field(500);
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 25; ++i)
            field[static_cast<size_t>(j) * 25 + i] =
                (i < 6 || j < 5) ? NAN : 5000.0 + 10.0 * i + 20.0 * j;
    const std::vector<double> known = field;
    EXPECT_EQ(harmonic_extension(field, 25, 20), 500 - 19 * 15);
    for (size_t n = 0; n < 500; ++n) {
        if (!std::isnan(known[n])) {
            EXPECT_EQ(field[n], known[n]);
        } else {
            EXPECT_GE(field[n], 5000.0 + 10 * 6 + 20 * 5);
            EXPECT_LE(field[n], 5000.0 + 10 * 24 + 20 * 19);
        }
    }
    std::vector<double> flat(500, NAN);
    flat[250] = 5500.0;
    EXPECT_EQ(harmonic_extension(flat, 25, 20), 499);
    for (double v : flat) EXPECT_NEAR(v, 5500.0, 1e-6);
    std::vector<double> empty(500, NAN);
    EXPECT_EQ(harmonic_extension(empty, 25, 20), 0);
}

}  // namespace
