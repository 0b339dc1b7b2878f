/*
 * Composes a latitude-longitude analysis as CDL text and has ncgen turn it into a netCDF file. The
 * text is computed wholly from the fixture's numbers, so equal fixtures give equal text. Writing a
 * file first looks for ncgen on the PATH, then puts the text in a temporary file beside the target
 * and runs the program on it. A missing ncgen only returns false, so that a test can skip, while a
 * run that fails is also recorded as a test failure.
 */
#include "tests/support/companion_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/program_run.h"

namespace {

// Calls value with 0 to count - 1 in order and joins the results with commas. Nine significant
// digits are enough to give back any float exactly; the stream's default of six would round the
// heights.
std::string values(int count, const auto& value) {
    std::ostringstream out;
    out.precision(9);
    for (int k = 0; k < count; ++k) out << (k ? ", " : "") << value(k);
    return out.str();
}

}  // namespace

std::string companion_cdl(const CompanionFixture& f) {
    // Rows include both the pole and the equator, so 19 rows make 18 steps of 5 degrees, and rows
    // must be at least 2. Columns go round the circle without repeating 0 at 360, so 72 columns
    // make 72 steps and end at 355.
    const double row_step = 90.0 / (f.rows - 1), column_step = 360.0 / f.columns;
    const int points = f.rows * f.columns;
    const double radians = std::acos(-1.0) / 180.0;
    char time_units[64];
    // The valid time is carried entirely by the units, since the time value in the data section is
    // 0.
    std::snprintf(time_units, sizeof time_units, "hours since %04d-%02d-%02d %02d:00:00", f.year,
                  f.month, f.day, f.hour);
    std::ostringstream cdl;
    cdl << "netcdf companion {\ndimensions:\n  latitude = " << f.rows
        << " ;\n  longitude = " << f.columns << " ;\nvariables:\n"
        << "  double latitude(latitude) ;\n    latitude:standard_name = \"latitude\" ;\n"
        << "    latitude:units = \"degrees_north\" ;\n"
        << "  double longitude(longitude) ;\n    longitude:standard_name = \"longitude\" ;\n"
        << "    longitude:units = \"degrees_east\" ;\n"
        << "  double time ;\n    time:standard_name = \"time\" ;\n    time:units = \"" << time_units
        << "\" ;\n    time:calendar = \"standard\" ;\n"
        << "  double pressure ;\n    pressure:standard_name = \"air_pressure\" ;\n"
        << "    pressure:units = \"hPa\" ;\n    pressure:positive = \"down\" ;\n";
    for (const char* field : {"height", "u", "v"}) {
        const std::string name = field;
        // The data section leaves out u and v under the same condition. The two must agree, as
        // ncgen refuses data for a variable that was not declared.
        if (name != "height" && !f.winds)
            continue;
        const char* standard = name == "height" ? "geopotential_height"
                               : name == "u"    ? "eastward_wind"
                                                : "northward_wind";
        cdl << "  float " << name << "(latitude, longitude) ;\n    " << name
            << ":standard_name = \"" << standard << "\" ;\n    " << name << ":units = \""
            << (name == "height" ? "m" : "m s-1") << "\" ;\n    " << name
            << ":coordinates = \"time pressure\" ;\n";
    }
    cdl << "\n  :Conventions = \"CF-1.8\" ;\n"
        << "  :title = \"500 hPa analysis of the Northern Hemisphere\" ;\n"
        << "  :source = \"test.grib2\" ;\n  :history = \"a test fixture\" ;\n"
        << "  :grid = \"regular\" ;\ndata:\n"
        << "  latitude = " << values(f.rows, [&](int k) { return 90.0 - k * row_step; }) << " ;\n"
        << "  longitude = " << values(f.columns, [&](int k) { return k * column_step; }) << " ;\n"
        << "  time = 0 ;\n  pressure = 500 ;\n"
        << "  height = "
        << values(points,
                  [&](int k) {
                      // Longitude varies fastest, as the order (latitude, longitude) declares.
                      // With 72 columns, k = 73 is row 1, column 1: 85 N, 5 E.
                      const double lat = (90.0 - (k / f.columns) * row_step) * radians;
                      const double lon = (k % f.columns) * column_step * radians;
                      // At 45 N and 0 E this is 5800 - 200 + wave_m. The wave vanishes at the
                      // pole, where all columns are one point, and at the equator.
                      return 5800.0 - 400.0 * std::sin(lat) * std::sin(lat) +
                             f.wave_m * std::sin(2 * lat) * std::cos(4 * lon);
                  })
        << " ;\n";
    if (f.winds) {
        cdl << "  u = "
            << values(points,
                      [&](int k) {
                          return 10.0 * std::cos((90.0 - (k / f.columns) * row_step) * radians);
                      })
            << " ;\n"
            << "  v = " << values(points, [&](int k) { return 0.0 * k; }) << " ;\n";
    }
    cdl << "}\n";
    return cdl.str();
}

std::filesystem::path find_ncgen() {
    const char* path = std::getenv("PATH");
    // An unset PATH reads as an empty one, so the loop does not run and the empty path is
    // returned.
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path program = std::filesystem::path(folder) / "ncgen";
        if (!folder.empty() && std::filesystem::is_regular_file(program))
            return program;
    }
    return {};
}

bool write_ncgen_file(const std::filesystem::path& path, const std::string& cdl,
                      const std::string& kind) {
    const std::filesystem::path ncgen = find_ncgen();
    if (ncgen.empty())
        return false;
    const std::filesystem::path text = path.string() + ".cdl";
    // The unnamed stream is closed at the end of this statement, so the text is complete on disk
    // before ncgen reads it.
    std::ofstream(text) << cdl;
    // The child changes to the target's folder before ncgen opens its files, so path should be
    // absolute.
    const ProgramRun made = run_program(
        ncgen.string(), {"-k", kind, "-o", path.string(), text.string()}, path.parent_path());
    std::filesystem::remove(text);
    EXPECT_EQ(made.exit_status, 0) << made.errors;
    return made.exit_status == 0;
}

bool write_companion_fixture(const std::filesystem::path& path, const CompanionFixture& fixture) {
    return write_ncgen_file(path, companion_cdl(fixture));
}
