// INGEST on netCDF files as CDO writes them (tests/ingest/cdo/README.md says how each was
// made from the NAM GRIB 2 file): a projection's x and y in metres with a grid mapping, or
// with 2-D latitude and longitude, read as the GRIB file is; the grid mappings INGEST
// projects and those it refuses; heights and winds chosen among many.
#include <gtest/gtest.h>
#include <netcdf.h>

#include "ingest/map_projection.h"
#include "ingest/netcdf_conventions.h"
#include "tests/ingest/ingest_test_files.h"
#include "tests/ingest/ingest_test_support.h"

namespace {

using namespace ingest_test;

const std::string CDO_MAPPED = "tests/ingest/cdo/nam-gh500.nc";
const std::string CDO_CURVILINEAR = "tests/ingest/cdo/nam-gh500-curvilinear.nc";

void check(int status) {
    ASSERT_EQ(status, NC_NOERR) << nc_strerror(status);
}

std::vector<double> whole(int file, const char* name, size_t n) {
    int var = -1;
    std::vector<double> values(n);
    EXPECT_EQ(nc_inq_varid(file, name, &var), NC_NOERR) << name;
    EXPECT_EQ(nc_get_var_double(file, var, values.data()), NC_NOERR) << name;
    return values;
}

TEST(IngestCdo, TheHeightsOfACdoFileAreThoseOfTheGribFileItWasMadeFrom) {
    // CDO keeps the 32-bit values ecCodes decodes, so the heights at the source points are the
    // same; with the grid mapping the positions are computed as ecCodes computes them, and the
    // single-precision 2-D coordinates (1e-5 degrees, about 1 m) move an interpolated height by
    // less than a millimetre. 0.01 m leaves room for either.
    ScratchFolder scratch("cdo");
    const fs::path grib_out = scratch.path / "grib.50R";
    ASSERT_EQ(ingest({"--extend", data_file("fh.0012_tl.press_gr.awp211.grb2"), grib_out.string()})
                  .status,
              0);
    const InputFile grib(grib_out);
    struct Case {
        std::string file;
        const char* grid;
    } cases[] = {
        {CDO_MAPPED, "on lambert_conformal_conic grid of 93 x 65 points"},
        {CDO_CURVILINEAR, "on projected grid of 93 x 65 points"},
    };
    for (const Case& c : cases) {
        // Without --extend, refused as the GRIB file is: the same 62 points.
        IngestRun run = ingest({c.file, (scratch.path / "cdo.50R").string()});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_NE(run.err.find("does not cover 62 of the model grid's 500 points (in columns 1-22 "
                               "of rows 1-4, with the north-west corner;"),
                  std::string::npos)
            << run.err;
        run = ingest({"--extend", c.file, (scratch.path / "cdo.50R").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("500 hPa height valid 2007-01-24 12 UTC " + std::string(c.grid)),
                  std::string::npos)
            << run.out;
        const InputFile cdo(scratch.path / "cdo.50R");
        ASSERT_EQ(cdo.bytes.size(), grib.bytes.size());
        for (int j = 1; j <= 20; ++j)
            for (int i = 1; i <= 25; ++i)
                EXPECT_NEAR(cdo.block(1, i, j), grib.block(1, i, j), 0.01)
                    << c.file << " " << i << "," << j;
    }
}

TEST(IngestCdo, TheLambertGridMappingGivesThePositionsCdoWritesAsTwoDimensionalCoordinates) {
    int file = -1;
    check(nc_open(CDO_CURVILINEAR.c_str(), NC_NOWRITE, &file));
    int gh = -1;
    check(nc_inq_varid(file, "gh", &gh));
    std::string why_not;
    const std::optional<MapProjection> projection = grid_mapping_of(file, gh, why_not);
    ASSERT_TRUE(projection) << why_not;
    const std::vector<double> x = whole(file, "x", 93), y = whole(file, "y", 65);
    const std::vector<double> lat = whole(file, "lat", 93 * 65), lon = whole(file, "lon", 93 * 65);
    nc_close(file);
    double largest = 0;
    for (size_t j = 0; j < 65; ++j)
        for (size_t i = 0; i < 93; ++i) {
            const ProjectedPosition p = projected_to_lat_lon(*projection, x[i], y[j]);
            const size_t k = j * 93 + i;
            largest = std::max({largest, std::fabs(p.lat - lat[k]),
                                std::fabs(std::remainder(p.lon - lon[k], 360.0))});
        }
    EXPECT_LT(largest, 2e-5);  // degrees: the coordinates' single precision
}

// A polar stereographic grid of x and y in kilometres, true at 60 N, 150 km apart, whose
// field is given at positions from the forward projection (written here, not INGEST's).
void write_polar_file(const std::string& path, const std::string& mapping_name) {
    constexpr int n = 121;
    constexpr double radius = 6371229, lon0 = -105, k0 = (1 + 0.8660254037844386) / 2;
    int file = -1, xd = -1, yd = -1, xv = -1, yv = -1, crs = -1, z = -1;
    check(nc_create(path.c_str(), NC_CLOBBER, &file));
    check(nc_def_dim(file, "y", n, &yd));
    check(nc_def_dim(file, "x", n, &xd));
    check(nc_def_var(file, "x", NC_DOUBLE, 1, &xd, &xv));
    check(nc_def_var(file, "y", NC_DOUBLE, 1, &yd, &yv));
    check(nc_put_att_text(file, xv, "standard_name", 23, "projection_x_coordinate"));
    check(nc_put_att_text(file, yv, "standard_name", 23, "projection_y_coordinate"));
    check(nc_put_att_text(file, xv, "units", 2, "km"));
    check(nc_put_att_text(file, yv, "units", 2, "km"));
    check(nc_def_var(file, "crs", NC_INT, 0, nullptr, &crs));
    check(
        nc_put_att_text(file, crs, "grid_mapping_name", mapping_name.size(), mapping_name.c_str()));
    const double pole = 90, lon_pole = lon0, parallel = 60;
    check(nc_put_att_double(file, crs, "latitude_of_projection_origin", NC_DOUBLE, 1, &pole));
    check(nc_put_att_double(file, crs, "straight_vertical_longitude_from_pole", NC_DOUBLE, 1,
                            &lon_pole));
    check(nc_put_att_double(file, crs, "standard_parallel", NC_DOUBLE, 1, &parallel));
    check(nc_put_att_double(file, crs, "earth_radius", NC_DOUBLE, 1, &radius));
    const int plane[] = {yd, xd};
    check(nc_def_var(file, "z", NC_DOUBLE, 2, plane, &z));
    check(nc_put_att_text(file, z, "standard_name", 19, "geopotential_height"));
    check(nc_put_att_text(file, z, "grid_mapping", 3, "crs"));
    check(nc_enddef(file));
    std::vector<double> xs(n), values(n * n);
    for (int k = 0; k < n; ++k) xs[k] = (k - 60) * 150.0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = xs[i] * 1000, y = xs[j] * 1000;
            const double rho = std::hypot(x, y);
            const double lat = 90 - 2 * std::atan(rho / (2 * radius * k0)) * 180 / std::numbers::pi;
            const double lon = lon0 + std::atan2(x, -y) * 180 / std::numbers::pi;
            values[j * n + i] = wavy_height(lat, lon);
        }
    check(nc_put_var_double(file, xv, xs.data()));
    check(nc_put_var_double(file, yv, xs.data()));
    check(nc_put_var_double(file, z, values.data()));
    check(nc_close(file));
}

TEST(IngestCdo, APolarStereographicGridMappingPlacesThePoints) {
    ScratchFolder scratch("polar");
    const std::string source = (scratch.path / "polar.nc").string();
    write_polar_file(source, "polar_stereographic");
    const IngestRun run = ingest({source, (scratch.path / "out.50R").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("on polar_stereographic grid of 121 x 121 points"), std::string::npos);
    const InputFile in(scratch.path / "out.50R");
    double largest = 0;
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 25; ++i) {
            const auto p = model_point(i, j);
            largest =
                std::max(largest, std::fabs(in.block(1, i, j) - wavy_height(p.lat_deg, p.lon_deg)));
        }
    EXPECT_LT(largest, 0.05);  // m: bicubic on 150 km, single precision
}

// Copies of the CDO file (grid mapping, no 2-D coordinates) with the mapping taken away or
// changed: each is refused with one line saying what is missing.
TEST(IngestCdo, AProjectionsGridWithoutCoordinatesOrAUsableMappingIsRefused) {
    struct Case {
        const char* what;
        std::function<void(int file, int gh, int mapping)> change;
        std::string reason;
    } cases[] = {
        {"no grid_mapping", [](int f, int gh, int) { nc_del_att(f, gh, "grid_mapping"); },
         "it names no grid mapping"},
        {"another projection",
         [](int f, int, int m) {
             nc_put_att_text(f, m, "grid_mapping_name", 19, "transverse_mercator");
         },
         "its grid mapping Lambert_Conformal is transverse_mercator; INGEST projects only "
         "lambert_conformal_conic and polar_stereographic"},
        {"an ellipsoid",
         [](int f, int, int m) {
             nc_del_att(f, m, "earth_radius");
             const double a = 6378137, rf = 298.257223563;
             nc_put_att_double(f, m, "semi_major_axis", NC_DOUBLE, 1, &a);
             nc_put_att_double(f, m, "inverse_flattening", NC_DOUBLE, 1, &rf);
         },
         "its grid mapping Lambert_Conformal is on an ellipsoid or an earth of no usable radius; "
         "INGEST projects on a sphere"},
        {"no standard parallel", [](int f, int, int m) { nc_del_att(f, m, "standard_parallel"); },
         "its grid mapping Lambert_Conformal (lambert_conformal_conic) lacks a usable "
         "standard_parallel, latitude_of_projection_origin or longitude_of_central_meridian"},
    };
    ScratchFolder scratch("mapping");
    for (const Case& c : cases) {
        const fs::path copy = scratch.path / "copy.nc";
        fs::copy_file(CDO_MAPPED, copy, fs::copy_options::overwrite_existing);
        int file = -1, gh = -1, mapping = -1;
        check(nc_open(copy.c_str(), NC_WRITE, &file));
        check(nc_redef(file));
        check(nc_inq_varid(file, "gh", &gh));
        check(nc_inq_varid(file, "Lambert_Conformal", &mapping));
        c.change(file, gh, mapping);
        check(nc_close(file));
        const IngestRun run =
            ingest({"--extend", copy.string(), (scratch.path / "o.50R").string()});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, "INGEST: " + copy.string() +
                               ": the variable gh is on a projection's grid of x and y with no "
                               "2-D latitude and longitude (coordinates) and no grid mapping "
                               "INGEST can use: " +
                               c.reason + "\n")
            << c.what;
        EXPECT_FALSE(fs::exists(scratch.path / "o.50R"));
    }
}

// Adds a variable of the given dimensions and attributes to a file written by write_netcdf,
// every value `value`.
void add_variable(const std::string& path, const char* name, std::vector<const char*> dims,
                  const char* standard_name, double value) {
    int file = -1;
    check(nc_open(path.c_str(), NC_WRITE, &file));
    check(nc_redef(file));
    std::vector<int> ids;
    size_t points = 1;
    for (const char* d : dims) {
        int id = -1;
        if (nc_inq_dimid(file, d, &id) != NC_NOERR) {
            check(nc_def_dim(file, d, 1, &id));
            int var = -1;
            check(nc_def_var(file, d, NC_DOUBLE, 1, &id, &var));
            const bool pressure = std::string(d).starts_with("p");
            check(nc_put_att_text(file, var, "units", pressure ? 3 : 1, pressure ? "hPa" : "m"));
            check(nc_enddef(file));
            const double at = pressure ? 500 : 10;
            check(nc_put_var_double(file, var, &at));
            check(nc_redef(file));
        }
        size_t length = 0;
        nc_inq_dimlen(file, id, &length);
        points *= length;
        ids.push_back(id);
    }
    int var = -1;
    check(nc_def_var(file, name, NC_DOUBLE, static_cast<int>(ids.size()), ids.data(), &var));
    check(nc_put_att_text(file, var, "standard_name", std::strlen(standard_name), standard_name));
    check(nc_enddef(file));
    std::vector<double> values(points, value);
    check(nc_put_var_double(file, var, values.data()));
    check(nc_close(file));
}

// A file converted from GRIB holds heights of the surface, of pressure levels without 500 hPa
// and of 500 hPa alone, and winds at 10 m as well as on levels: the 500 hPa height is taken,
// and no wind of another level passes for its wind.
TEST(IngestCdo, The500HpaHeightIsTakenAmongManyAndNoWindOfAnotherLevel) {
    ScratchFolder scratch("many");
    const std::string path = (scratch.path / "many.nc").string();
    NetcdfLayout s;
    s.levels_hpa = {850, 700, 250};
    s.height = [](double, int, double, double) { return 3000.0; };
    s.winds = true;
    s.u = s.v = [](double, int, double, double) { return 10.0; };
    write_netcdf(path, s);
    add_variable(path, "orog", {"lat", "lon"}, "geopotential_height", 1500);
    add_variable(path, "10u", {"height", "lat", "lon"}, "eastward_wind", 40);
    add_variable(path, "10v", {"height", "lat", "lon"}, "northward_wind", 40);
    add_variable(path, "gh", {"plev", "lat", "lon"}, "geopotential_height", 5500);
    const IngestRun run = ingest({path, (scratch.path / "out.50R").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("no 500 hPa wind: balance heights left missing"), std::string::npos)
        << run.out;
    const InputFile in(scratch.path / "out.50R");
    EXPECT_FLOAT_EQ(in.block(1, 12, 10), 5500.0f);
}

TEST(IngestCdo, AFileOfManyFieldsWithoutThe500HpaHeightIsRefusedInOneShortLine) {
    // gh on 18 levels, 500 hPa not among them, and 60 other fields: the heights it has, and
    // how many others.
    ScratchFolder scratch("short");
    const std::string path = (scratch.path / "no500.nc").string();
    NetcdfLayout s;
    s.levels_hpa = {100, 150, 200, 250, 300, 350, 400, 450, 550,
                    600, 650, 700, 750, 800, 850, 900, 950, 1000};
    s.height_name = "gh";
    s.rows = s.columns = 3;
    s.height = [](double, int, double, double) { return 5500.0; };
    write_netcdf(path, s);
    for (int k = 0; k < 60; ++k)
        add_variable(
            path,
            ("field_" + std::string(1, char('a' + k / 26)) + std::string(1, char('a' + k % 26)))
                .c_str(),
            {"level", "lat", "lon"}, "air_temperature", 250);
    const IngestRun run = ingest({path, (scratch.path / "out.50R").string()});
    EXPECT_EQ(run.status, 1);
    const std::string line =
        ": holds no 500 hPa geopotential height; it holds gh at 100 150 200 "
        "250 300 350 400 450 550 600 650 700 750 800 850 900 950 1000 hPa; "
        "and 60 other fields\n";
    EXPECT_EQ(run.err, "INGEST: " + path + line);
    EXPECT_LT(line.size(), 200u);
}

TEST(IngestCdo, TheHelpExplainsTheOperandsAndEveryOption) {
    const IngestRun run = ingest({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* entry : {"  SOURCE ", "  OUTPUT ", "  --earlier FILE ", "  --member N ",
                              "  --extend ", "harmonic extension", "12-hour height change",
                              "default: the control", "one MMDDHHZ.50R per"})
        EXPECT_NE(run.out.find(entry), std::string::npos) << entry << "\n" << run.out;
}

}  // namespace
