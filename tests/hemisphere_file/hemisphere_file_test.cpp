// The companion written and read back, and files of other makers (ncgen) read or refused.
#include "hemisphere_file/hemisphere_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "model_grid/input_file.h"
#include "tests/support/companion_fixture.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace {

// A 4 x 8 regular grid from 90 N to the equator, heights falling to the north.
HemisphereAnalysis small_analysis(bool winds) {
    HemisphereAnalysis a;
    a.latitudes_deg = {90, 60, 30, 0};
    for (int k = 0; k < 8; ++k) a.longitudes_deg.push_back(45.0 * k);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 8; ++i) {
            a.height_m.push_back(5200 + 200.0 * j + 0.25 * i);
            if (winds) {
                a.u_ms.push_back(10.5 + i);
                a.v_ms.push_back(-3.25 * j);
            }
        }
    a.year = 2011;
    a.month = 1;
    a.day = 15;
    a.hour = 12;
    return a;
}

void expect_same(const HemisphereAnalysis& read, const HemisphereAnalysis& written) {
    EXPECT_EQ(read.latitudes_deg, written.latitudes_deg);
    EXPECT_EQ(read.longitudes_deg, written.longitudes_deg);
    EXPECT_EQ(read.height_m, written.height_m);  // every value exact in single precision
    EXPECT_EQ(read.u_ms, written.u_ms);
    EXPECT_EQ(read.v_ms, written.v_ms);
    EXPECT_EQ(read.year, written.year);
    EXPECT_EQ(read.month, written.month);
    EXPECT_EQ(read.day, written.day);
    EXPECT_EQ(read.hour, written.hour);
}

TEST(HemisphereFile, ReadsBackWhatWasWrittenWithOrWithoutWinds) {
    ScratchFolder folder;
    for (const bool winds : {true, false}) {
        const std::string path = folder.file(winds ? "w.hemisphere.nc" : "h.hemisphere.nc");
        const HemisphereAnalysis written = small_analysis(winds);
        write_hemisphere_file(path, written, {"gfs.grib2", "history"});
        expect_same(read_hemisphere_file(path), written);
    }
}

TEST(HemisphereFile, TellsRegularFromGaussianRowsAndRefusesRowsThatAreNeither) {
    HemisphereAnalysis a = small_analysis(false);
    EXPECT_EQ(hemisphere_grid_kind(a), "regular");
    a.latitudes_deg = {80, 50, 25, 5};  // uneven, within a row's spacing of pole and equator
    EXPECT_EQ(hemisphere_fault(a), std::nullopt);
    EXPECT_EQ(hemisphere_grid_kind(a), "gaussian");
    a.latitudes_deg = {80, 50, 25, 15};
    EXPECT_EQ(hemisphere_fault(a),
              "the latitudes end at 15 N, more than a row's spacing short of the equator");
    a.latitudes_deg = {80, 60, 40, 20};
    EXPECT_EQ(hemisphere_fault(a),
              "the latitudes run from 80 to 20 N, not from 90 N to the equator");
    // The ceiling is checked on the counts alone, before any value is looked at.
    a.latitudes_deg.assign(4000, 0);
    a.longitudes_deg.assign(3000, 0);
    EXPECT_EQ(hemisphere_fault(a),
              "the grid of 4000 x 3000 points is larger than the 10000000 INGEST reads");
}

TEST(HemisphereFile, AFailedWriteLeavesNoFileAndTheOldOneAsItWas) {
    ScratchFolder folder;
    const std::string path = folder.file("old.hemisphere.nc");
    std::ofstream(path) << "old";
    std::filesystem::create_directory(folder.file("sub"));
    SafeOutput prepared = prepare_hemisphere_file(path, small_analysis(true), {"s", "h"});
    discard_safe_output(prepared);  // the caller's other file failed
    std::ifstream in(path);
    std::string old;
    in >> old;
    EXPECT_EQ(old, "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                            std::filesystem::directory_iterator()),
              2);  // no temporary file left
    EXPECT_THROW(write_hemisphere_file(folder.file("sub"), small_analysis(true), {"s", "h"}),
                 OutputFileError);
}

// --- files made by ncgen from CDL ---

// A companion as CDL: 3 rows (90, 45, 0) of 4 columns (0, 90, 180, 270), with winds.
constexpr const char* GOOD_CDL = R"(netcdf companion {
dimensions:
    latitude = 3 ; longitude = 4 ;
variables:
    double latitude(latitude) ; latitude:standard_name = "latitude" ; latitude:units = "degrees_north" ;
    double longitude(longitude) ; longitude:standard_name = "longitude" ; longitude:units = "degrees_east" ;
    double time ; time:standard_name = "time" ; time:units = "hours since 2011-10-11 00:00:00" ; time:calendar = "standard" ;
    double pressure ; pressure:standard_name = "air_pressure" ; pressure:units = "hPa" ; pressure:positive = "down" ;
    float height(latitude, longitude) ; height:standard_name = "geopotential_height" ; height:units = "m" ; height:coordinates = "time pressure" ;
    float u(latitude, longitude) ; u:standard_name = "eastward_wind" ; u:units = "m s-1" ;
    float v(latitude, longitude) ; v:standard_name = "northward_wind" ; v:units = "m s-1" ;
    :Conventions = "CF-1.8" ; :title = "500 hPa analysis of the Northern Hemisphere" ; :source = "x" ; :history = "y" ; :grid = "regular" ;
data:
    latitude = 90, 45, 0 ;
    longitude = 0, 90, 180, 270 ;
    time = 0 ;
    pressure = 500 ;
    height = 5100, 5100, 5100, 5100, 5500, 5510, 5520, 5530, 5880, 5881, 5882, 5883 ;
    u = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 ;
    v = 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2 ;
}
)";

bool have_ncgen() {
    return !find_ncgen().empty();
}

// Every `from` of the CDL replaced by `to`.
using Changes = std::vector<std::pair<std::string, std::string>>;

// The file ncgen makes of the CDL so changed (kind: "classic", "nc4").
std::string made_by_ncgen(const ScratchFolder& folder, const std::string& name, std::string cdl,
                          const Changes& changes = {}, const std::string& kind = "classic") {
    for (const auto& [from, to] : changes) {
        EXPECT_NE(cdl.find(from), std::string::npos) << from;
        for (auto at = cdl.find(from); at != std::string::npos; at = cdl.find(from, at + to.size()))
            cdl.replace(at, from.size(), to);
    }
    const std::string nc = folder.file(name + ".nc");
    write_ncgen_file(nc, cdl, kind);
    return nc;
}

TEST(HemisphereFile, ReadsAFileOfAnotherMakerInEitherFormat) {
    if (!have_ncgen())
        GTEST_SKIP() << "ncgen (netcdf-bin) is not installed";
    ScratchFolder folder;
    for (const std::string kind : {"classic", "nc4"}) {
        const HemisphereAnalysis a =
            read_hemisphere_file(made_by_ncgen(folder, kind, GOOD_CDL, {}, kind));
        EXPECT_EQ(a.latitudes_deg, (std::vector<double>{90, 45, 0}));
        EXPECT_EQ(a.longitudes_deg, (std::vector<double>{0, 90, 180, 270}));
        EXPECT_EQ(a.height_m[5], 5510);
        EXPECT_EQ(a.u_ms[11], 12);
        EXPECT_EQ(a.v_ms[4], 1);
        EXPECT_EQ(a.year * 1000000 + a.month * 10000 + a.day * 100 + a.hour, 2011101100);
    }
}

TEST(HemisphereFile, RefusesDamagedOrMislaidFilesInOneLineNamingTheFile) {
    if (!have_ncgen())
        GTEST_SKIP() << "ncgen (netcdf-bin) is not installed";
    struct Case {
        std::string name;
        Changes changes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no_height",
         {{"height(", "z("}, {"height:", "z:"}, {"height =", "z ="}},
         "holds no variable height"},
        {"wrong_units",
         {{"height:units = \"m\"", "height:units = \"dam\""}},
         "the variable height has units \"dam\", not \"m\""},
        {"uneven",
         {{"longitude = 0, 90, 180, 270", "longitude = 0, 90, 200, 270"}},
         "the longitudes are not 4 evenly spaced from 0 round the circle (longitude 3 is 200, "
         "not 180)"},
        {"not_from_zero",
         {{"longitude = 0, 90, 180, 270", "longitude = 90, 180, 270, 360"}},
         "the longitudes are not 4 evenly spaced from 0 round the circle (longitude 1 is 90, not "
         "0)"},
        {"south_first",
         {{"latitude = 90, 45, 0", "latitude = 0, 45, 90"}},
         "the latitudes do not decrease from the north to the equator"},
        {"fill",
         {{"5500, 5510", "_, 5510"}},
         "the variable height holds the fill value at 1 point"},
        {"own_fill",
         {{"u:units = \"m s-1\" ;", "u:units = \"m s-1\" ; u:_FillValue = -999.f ;"}},
         ""},
        {"nan", {{"5500, 5510", "NaNf, 5510"}}, "the height is missing (not a number) at 1 point"},
        {"geopotential",
         {{"5500, 5510", "55000, 5510"}},
         "the heights run from 5100 to 55000 m, not heights of the 500 hPa surface (3500 to "
         "7000 m)"},
        {"no_v", {{"v(", "w("}, {"v:", "w:"}, {"v =", "w ="}}, "holds the variable u without v"},
        {"time_units",
         {{"hours since 2011-10-11 00:00:00", "days since 2011-10-11"}},
         "the variable time has units \"days since 2011-10-11\", not \"hours since YYYY-MM-DD "
         "HH:00:00\""},
        {"not_zero",
         {{"time = 0 ;", "time = 6 ;"}},
         "the variable time is 6 hours since its units' date, not 0 (the valid time)"},
        {"level",
         {{"pressure = 500 ;", "pressure = 700 ;"}},
         "the variable pressure is 700 hPa, not 500"},
        {"no_conventions",
         {{":Conventions = \"CF-1.8\" ;", ""}},
         "the file has no text attribute Conventions"},
        {"grid_says_gaussian",
         {{":grid = \"regular\"", ":grid = \"gaussian\""}},
         "its grid attribute says \"gaussian\" but its latitudes are evenly spaced from 90 N to "
         "the equator"},
        {"transposed",
         {{"float height(latitude, longitude) ;", "float height(longitude, latitude) ;"}},
         "the variable height is not on the dimensions (latitude, longitude)"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = made_by_ncgen(folder, c.name, GOOD_CDL, c.changes);
        if (c.message.empty()) {  // a fill value of the file's own, not met, is no fault
            EXPECT_NO_THROW(read_hemisphere_file(path));
            continue;
        }
        expect_error<InputFileError>([&] { read_hemisphere_file(path); }, path + ": " + c.message);
    }
    const std::string text = folder.file("text.nc");
    std::ofstream(text) << "not a netCDF file\n";
    expect_error<InputFileError>([&] { read_hemisphere_file(text); },
                                 text + ": NetCDF: Unknown file format");
    expect_error<InputFileError>([&] { read_hemisphere_file(folder.path.string()); },
                                 folder.path.string() + ": is not a regular file");
}

}  // namespace
