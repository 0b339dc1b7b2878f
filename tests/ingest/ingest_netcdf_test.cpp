// INGEST on CF netCDF files written here: units and variants of the height, valid times and
// the 12-hour change, ensemble members, and what it refuses.
#include <gtest/gtest.h>
#include <netcdf.h>

#include "tests/ingest/ingest_test_files.h"
#include "tests/ingest/ingest_test_support.h"

namespace {

using namespace ingest_test;

NetcdfLayout wavy_layout() {
    NetcdfLayout s;
    s.height = [](double, int, double lat, double lon) { return wavy_height(lat, lon); };
    return s;
}

// The largest difference between a written height block and the analytic field.
double largest_error(const InputFile& in, int first_record, double shift = 0) {
    double largest = 0;
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 25; ++i) {
            const auto p = model_point(i, j);
            largest = std::max(largest, std::fabs(in.block(first_record, i, j) -
                                                  (wavy_height(p.lat_deg, p.lon_deg) + shift)));
        }
    return largest;
}

TEST(IngestNetcdf, HeightsComeBackOnTheGridWhateverTheirUnitsAndForm) {
    struct Case {
        const char* what;
        std::string name, standard_name, units;
        double factor;
        bool packed;
        bool netcdf4;
        std::string level_units;
        double tolerance;  // m: interpolation and single precision 0.01 m, packing 0.25 m
    } cases[] = {
        {"height in m", "z", "geopotential_height", "m", 1, false, false, "hPa", 0.01},
        {"height in gpm by name only", "hgt", "", "gpm", 1, false, false, "mbar", 0.01},
        {"height in km", "zg", "geopotential_height", "km", 0.001, false, false, "hPa", 0.01},
        {"geopotential", "z", "geopotential", "m2 s-2", 9.80665, false, false, "Pa", 0.01},
        {"packed shorts", "z", "geopotential_height", "m", 1, true, false, "hPa", 0.26},
        {"netCDF-4, packed", "z", "geopotential_height", "m", 1, true, true, "hPa", 0.26},
    };
    ScratchFolder scratch("units");
    const fs::path& folder = scratch.path;
    for (const Case& c : cases) {
        NetcdfLayout s = wavy_layout();
        s.height_name = c.name;
        s.height_standard_name = c.standard_name;
        s.height_units = c.units;
        s.height_factor = c.factor;
        s.packed = c.packed;
        s.netcdf4 = c.netcdf4;
        s.level_units = c.level_units;
        if (c.level_units == "Pa")
            s.levels_hpa = {85000, 50000, 25000};
        write_netcdf((folder / "source.nc").string(), s);
        const IngestRun run =
            ingest({(folder / "source.nc").string(), (folder / "out.50R").string()});
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        const InputFile in(folder / "out.50R");
        EXPECT_LT(largest_error(in, 1), c.tolerance) << c.what;
        EXPECT_EQ(in.block(121, 5, 5), -99.0f) << c.what << ": no wind, no balance heights";
        fs::remove(folder / "out.50R");
    }
}

TEST(IngestNetcdf, AGridAroundTheWholeEarthIsReadAcrossItsSeam) {
    // Longitudes -180..179 put the seam at the date line, inside no model cell but next to
    // the grid's western corner; a grid from 0 to 359 has it at Greenwich.
    ScratchFolder scratch("global");
    const fs::path& folder = scratch.path;
    for (double lon0 : {-180.0, 0.0}) {
        NetcdfLayout s = wavy_layout();
        s.lat0 = 90;
        s.lat_step = -1;  // north to south, as many archives store it
        s.rows = 181;
        s.lon0 = lon0;
        s.columns = 360;
        write_netcdf((folder / "global.nc").string(), s);
        const IngestRun run =
            ingest({(folder / "global.nc").string(), (folder / "g.50R").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_LT(largest_error(InputFile(folder / "g.50R"), 1), 0.5) << lon0;
    }
}

TEST(IngestNetcdf, AFolderGetsOneFilePerValidTimeWithTheChangeOfTheTwelveHoursBefore) {
    ScratchFolder scratch("series");
    const fs::path& folder = scratch.path;
    NetcdfLayout s = wavy_layout();
    s.times = {0, 12, 24};
    // The field rises by 10 m an hour.
    s.height = [](double hour, int, double lat, double lon) {
        return wavy_height(lat, lon) + 10 * hour;
    };
    write_netcdf((folder / "series.nc").string(), s);
    fs::create_directory(folder / "out");
    const IngestRun run = ingest({(folder / "series.nc").string(), (folder / "out").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* name : {"012400Z.50R", "012412Z.50R", "012500Z.50R"})
        EXPECT_TRUE(fs::exists(folder / "out" / name)) << name << "\n" << run.out;
    EXPECT_EQ(InputFile(folder / "out" / "012400Z.50R").block(101, 7, 7), -99.0f);
    const InputFile noon(folder / "out" / "012412Z.50R");
    EXPECT_LT(largest_error(noon, 1, 120), 0.5);
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 25; ++i) EXPECT_NEAR(noon.block(101, i, j), 120.0f, 0.01f);

    // A .50R file takes the latest time; the 12 hours before come from the same file.
    ASSERT_EQ(ingest({(folder / "series.nc").string(), (folder / "last.50R").string()}).status, 0);
    const InputFile last(folder / "last.50R");
    EXPECT_LT(largest_error(last, 1, 240), 0.5);
    EXPECT_NEAR(last.block(101, 12, 10), 120.0f, 0.01f);
}

TEST(IngestNetcdf, TheChangeComesFromTheEarlierFileWhenOneIsNamed) {
    ScratchFolder scratch("earlier");
    const fs::path& folder = scratch.path;
    NetcdfLayout now = wavy_layout(), before = wavy_layout();
    now.times = {36};
    before.times = {24};
    before.height = [](double, int, double lat, double lon) { return wavy_height(lat, lon) + 50; };
    write_netcdf((folder / "now.nc").string(), now);
    write_netcdf((folder / "before.nc").string(), before);
    IngestRun run = ingest({"--earlier", (folder / "before.nc").string(),
                            (folder / "now.nc").string(), (folder / "out.50R").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(InputFile(folder / "out.50R").block(101, 3, 17), -50.0f, 0.01f);

    // An earlier file without the analysis 12 hours before is refused.
    before.times = {30};
    write_netcdf((folder / "before.nc").string(), before);
    run = ingest({"--earlier", (folder / "before.nc").string(), (folder / "now.nc").string(),
                  (folder / "out2.50R").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "INGEST: " + (folder / "before.nc").string() +
                           ": holds no 500 hPa height valid at 2007-01-25 00 UTC, 12 hours "
                           "before 2007-01-25 12 UTC\n");
    EXPECT_FALSE(fs::exists(folder / "out2.50R"));

    // An earlier file whose heights are no 500 hPa heights gives no change.
    before.times = {24};
    before.height_factor = 9.80665;
    write_netcdf((folder / "before.nc").string(), before);
    run = ingest({"--earlier", (folder / "before.nc").string(), (folder / "now.nc").string(),
                  (folder / "out3.50R").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("INGEST: " + (folder / "before.nc").string() +
                                ": its 500 hPa heights on the model grid run from 5",
                            0),
              0u)
        << run.err;
    EXPECT_FALSE(fs::exists(folder / "out3.50R"));
}

TEST(IngestNetcdf, TheControlMemberIsTakenUnlessAnotherIsAskedFor) {
    ScratchFolder scratch("members");
    const fs::path& folder = scratch.path;
    NetcdfLayout s = wavy_layout();
    s.members = 3;
    s.height = [](double, int member, double lat, double lon) {
        return wavy_height(lat, lon) + 100 * member;
    };
    write_netcdf((folder / "ens.nc").string(), s);
    const std::string source = (folder / "ens.nc").string();
    ASSERT_EQ(ingest({source, (folder / "c.50R").string()}).status, 0);
    EXPECT_LT(largest_error(InputFile(folder / "c.50R"), 1), 0.5);
    const IngestRun two = ingest({"--member", "2", source, (folder / "m2.50R").string()});
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_NE(two.out.find("member 2"), std::string::npos) << two.out;
    EXPECT_LT(largest_error(InputFile(folder / "m2.50R"), 1, 200), 0.5);
    const IngestRun seven = ingest({"--member", "7", source, (folder / "m7.50R").string()});
    EXPECT_EQ(seven.status, 1);
    EXPECT_EQ(seven.err, "INGEST: " + source + ": holds no ensemble member 7 (members 0, 1, 2)\n");
}

TEST(IngestNetcdf, AFileWithoutThe500HpaHeightIsRefusedListingWhatItHolds) {
    ScratchFolder scratch("no-500");
    const fs::path& folder = scratch.path;
    NetcdfLayout s = wavy_layout();
    s.levels_hpa = {850, 700, 250};
    s.winds = true;
    s.u = s.v = [](double, int, double, double) { return 0.0; };
    write_netcdf((folder / "upper.nc").string(), s);
    const IngestRun run = ingest({(folder / "upper.nc").string(), (folder / "out.50R").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "INGEST: " + (folder / "upper.nc").string() +
                           ": holds no 500 hPa geopotential height; it holds z at 850 700 250 "
                           "hPa; u at 850 700 250 hPa; v at 850 700 250 hPa\n");
    EXPECT_FALSE(fs::exists(folder / "out.50R"));
}

TEST(IngestNetcdf, ValuesThatAreNo500HpaHeightsAndNamesThatCollideAreRefused) {
    ScratchFolder scratch("implausible");
    const fs::path& folder = scratch.path;
    // Geopotential under a height's name and units: ten times too high.
    NetcdfLayout s = wavy_layout();
    s.height_factor = 9.80665;
    write_netcdf((folder / "phi.nc").string(), s);
    IngestRun run = ingest({(folder / "phi.nc").string(), (folder / "phi.50R").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(": its 500 hPa heights on the model grid run from 5"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("geopotential or another unit not marked as such?"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "phi.50R"));

    // 2007-01-24 12 UTC and a year later share the name 012412Z.50R.
    s = wavy_layout();
    s.times = {12, 12 + 365 * 24};
    write_netcdf((folder / "years.nc").string(), s);
    fs::create_directory(folder / "out");
    run = ingest({(folder / "years.nc").string(), (folder / "out").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "INGEST: " + (folder / "years.nc").string() +
                           ": two of its valid times would both be written as " +
                           (folder / "out" / "012412Z.50R").string() +
                           " (the name holds month, day and hour only)\n");
    EXPECT_TRUE(fs::is_empty(folder / "out"));
}

// A small latitude/longitude file of 4 x 3 points whose shapes disagree: a variable of a
// dimension's name along a longer dimension, or a wind along the longitudes twice. Each is
// refused with its line, the shapes read as they are and no value written past what they hold.
TEST(IngestNetcdf, VariablesWhoseShapesDisagreeWithTheirDimensionsAreRefused) {
    struct Case {
        const char* what;
        bool long_latitude;  // "lat" along the 40-point dimension "x"
        bool doubled_wind;   // u(lat, lon, lon)
        std::string message;
    } cases[] = {
        {"a latitude along another dimension", true, false,
         ": the variable z has no longitude and latitude coordinates"},
        {"a wind along the longitudes twice", false, true,
         ": the variable u is not on the grid of z"},
    };
    ScratchFolder scratch("shapes");
    for (const Case& c : cases) {
        const std::string path = (scratch.path / "shapes.nc").string();
        int file = -1, lat = -1, lon = -1, x = -1, lat_var = -1, lon_var = -1, z = -1;
        ASSERT_EQ(nc_create(path.c_str(), NC_CLOBBER, &file), NC_NOERR);
        nc_def_dim(file, "lat", 3, &lat);
        nc_def_dim(file, "lon", 4, &lon);
        nc_def_dim(file, "x", 40, &x);
        nc_def_var(file, "lat", NC_DOUBLE, 1, c.long_latitude ? &x : &lat, &lat_var);
        nc_def_var(file, "lon", NC_DOUBLE, 1, &lon, &lon_var);
        nc_put_att_text(file, lat_var, "units", 13, "degrees_north");
        nc_put_att_text(file, lon_var, "units", 12, "degrees_east");
        const int plane[] = {lat, lon, lon};
        nc_def_var(file, "z", NC_DOUBLE, 2, plane, &z);
        nc_put_att_text(file, z, "standard_name", 19, "geopotential_height");
        int u = -1, v = -1;
        nc_def_var(file, "u", NC_DOUBLE, c.doubled_wind ? 3 : 2, plane, &u);
        nc_def_var(file, "v", NC_DOUBLE, 2, plane, &v);
        ASSERT_EQ(nc_enddef(file), NC_NOERR);
        const std::vector<double> lats(40, 50.0), lons = {250, 251, 252, 253};
        const std::vector<double> values(3 * 4 * 4, 5500.0);
        nc_put_var_double(file, lat_var, lats.data());
        nc_put_var_double(file, lon_var, lons.data());
        nc_put_var_double(file, z, values.data());
        nc_put_var_double(file, u, values.data());
        nc_put_var_double(file, v, values.data());
        ASSERT_EQ(nc_close(file), NC_NOERR);
        const IngestRun run = ingest({path, (scratch.path / "out.50R").string()});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, "INGEST: " + path + c.message + "\n") << c.what;
    }
}

TEST(IngestNetcdf, CommandLinesThatCannotWorkAreRefusedBeforeAnythingIsWritten) {
    ScratchFolder scratch("usage");
    const fs::path& folder = scratch.path;
    write_netcdf((folder / "a.nc").string(), wavy_layout());
    const std::string a = (folder / "a.nc").string();
    const std::string earlier_output = (folder / "old.50R").string();
    { std::ofstream(earlier_output) << std::string(16100, '\0'); }
    const std::string order =
        "a .50R file is INGEST's OUTPUT, not an analysis it can read: name the GRIB or netCDF "
        "SOURCE first (usage: INGEST [--earlier FILE] [--member N] [--extend] [--hemisphere] "
        "SOURCE OUTPUT(.50R | folder))";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string first_line;
    } cases[] = {
        {{a}, 2, "INGEST: name a SOURCE and an OUTPUT"},
        {{"--member", "x", a, "o.50R"},
         2,
         "INGEST: --member x: it takes a member number (0, 1, 2 ...)"},
        {{"--shrink", a, "o.50R"},
         2,
         "INGEST: --shrink: not an option of INGEST (INGEST --help lists them)"},
        {{a, (folder / "a.txt").string()},
         1,
         "INGEST: " + (folder / "a.txt").string() +
             ": the output is a .50R file or an existing folder"},
        {{a, (folder / "none/").string()},
         1,
         "INGEST: " + (folder / "none/").string() + ": no such folder"},
        // the two names swapped, and an input file of KOVRA's taken for a source
        {{"o.50R", a}, 1, "INGEST: o.50R: " + order},
        {{earlier_output, (folder / "new.50R").string()},
         1,
         "INGEST: " + earlier_output + ": is neither a GRIB nor a netCDF file; " + order},
    };
    for (const Case& c : cases) {
        const IngestRun run = ingest(c.args);
        EXPECT_EQ(run.status, c.status) << c.first_line;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.first_line);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

}  // namespace
