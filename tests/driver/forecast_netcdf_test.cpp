// The export's forecast.nc read back through the netCDF library: its values against the CSV
// tables of the same run, its coordinates, grid mapping and times; and when it is not written.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "model_grid/grid_projection.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string KOVRA = std::string(BUILD_ROOT) + "/forecast/driver/KOVRA";

// A table's columns latitude, longitude and value, row after row as the file holds them.
struct Table {
    std::vector<double> latitude, longitude, value;
};

// The heading line is read and dropped. The fields wanted are the fifth to seventh, at indexes 4
// to 6; at() throws on a row with fewer fields, and stod throws on a field that does not begin
// with a number. A file that cannot be opened gives an empty table.
Table read_table(const fs::path& file) {
    Table table;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::vector<double> numbers;
        for (std::string field; std::getline(fields, field, ',');)
            numbers.push_back(std::stod(field));
        table.latitude.push_back(numbers.at(4));
        table.longitude.push_back(numbers.at(5));
        table.value.push_back(numbers.at(6));
    }
    return table;
}

// Holds the file open for as long as the object lives. The helpers use EXPECT because ASSERT
// returns without a value, which a constructor or a function with a result cannot do.
struct NetcdfReader {
    int id = -1;
    explicit NetcdfReader(const fs::path& file) {
        EXPECT_EQ(nc_open(file.c_str(), NC_NOWRITE, &id), NC_NOERR) << file;
    }
    ~NetcdfReader() { nc_close(id); }

    int variable(const char* name) const {
        int found = -1;
        EXPECT_EQ(nc_inq_varid(id, name, &found), NC_NOERR) << name;
        return found;
    }
    // A null variable name reads an attribute of the whole file. An absent attribute gives
    // "(none)" without failing the test, so a case can state that an attribute must not be there.
    // The length is asked first because netCDF text carries no terminating zero.
    std::string text(const char* variable_name, const char* attribute) const {
        const int v = variable_name ? variable(variable_name) : NC_GLOBAL;
        size_t length = 0;
        if (nc_inq_attlen(id, v, attribute, &length) != NC_NOERR)
            return "(none)";
        std::string value(length, '\0');
        nc_get_att_text(id, v, attribute, value.data());
        return value;
    }
    double number(const char* variable_name, const char* attribute) const {
        // NaN equals nothing, so a failed read cannot pass a later comparison by chance.
        double value = NAN;
        EXPECT_EQ(nc_get_att_double(id, variable(variable_name), attribute, &value), NC_NOERR)
            << attribute;
        return value;
    }
    // count must be the variable's full size, all dimensions multiplied: netCDF writes every value
    // into the buffer and converts each to double on the way.
    std::vector<double> values(const char* name, size_t count) const {
        std::vector<double> all(count);
        EXPECT_EQ(nc_get_var_double(id, variable(name), all.data()), NC_NOERR) << name;
        return all;
    }
};

ProgramRun kovra(const fs::path& work, const std::vector<std::string>& arguments) {
    // The program runs in the work folder, so a relative export name such as "fields" ends up
    // below it.
    return run_program(KOVRA, arguments, work);
}

fs::path working_folder(const ScratchFolder& folder) {
    EXPECT_EQ(kovra(folder.path, {"--init", "work"}).exit_status, 0);
    return folder.path / "work";
}

}  // namespace

TEST(ForecastNetcdf, HoldsTheTablesFieldsInMetresAndSecondsOnTheProjection) {
    ScratchFolder folder;
    const fs::path work = working_folder(folder);
    const ProgramRun run = kovra(work, {"--batch", "--export", "fields", "--year", "1995"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    // A skipped forecast.nc is only a warning with exit status 0, so the status alone would not
    // show it.
    EXPECT_EQ(run.errors.find("forecast.nc"), std::string::npos) << run.errors;
    const fs::path out = work / "fields";
    const NetcdfReader nc(out / "forecast.nc");

    EXPECT_EQ(nc.text(nullptr, "Conventions"), "CF-1.8");
    // rfind from position 0 tests the beginning only and leaves the rest of the history text open.
    EXPECT_EQ(nc.text(nullptr, "history").rfind("KOVRA ", 0), 0u);
    EXPECT_EQ(nc.text(nullptr, "scheme"), "classic");
    EXPECT_NE(nc.text(nullptr, "domain").find("25 x 20 points"), std::string::npos);
    EXPECT_EQ(nc.text(nullptr, "input_file"), "102400Z.50R");

    // Month, day and hour agree with the input's name, 102400Z; the year comes from --year.
    const std::string units = "hours since 1995-10-24 00:00:00";
    EXPECT_EQ(nc.text("time", "units"), units);
    EXPECT_EQ(nc.text("forecast_reference_time", "units"), units);
    EXPECT_EQ(nc.values("time", 4), (std::vector<double>{0, 12, 24, 36}));
    EXPECT_EQ(nc.values("forecast_period", 4), (std::vector<double>{0, 12, 24, 36}));
    EXPECT_EQ(nc.values("forecast_reference_time", 1), std::vector<double>{0});

    namespace gp = grid_projection;
    EXPECT_EQ(nc.text("polar_stereographic", "grid_mapping_name"), "polar_stereographic");
    EXPECT_EQ(nc.number("polar_stereographic", "straight_vertical_longitude_from_pole"),
              gp::ORIENTATION_LONGITUDE_DEG);
    EXPECT_EQ(nc.number("polar_stereographic", "latitude_of_projection_origin"), 90.0);
    EXPECT_EQ(nc.number("polar_stereographic", "standard_parallel"), gp::TRUE_LATITUDE_DEG);
    EXPECT_EQ(nc.number("polar_stereographic", "earth_radius"), 6371200.0);
    EXPECT_EQ(nc.number("polar_stereographic", "false_easting"), 0.0);
    // x and y put the pole, grid point (13, -8), at the origin, y growing to the north.
    const std::vector<double> x = nc.values("x", 25), y = nc.values("y", 20);
    // Index 12 is column 13, the pole's own column. Index 0 of y is row 1, nine rows from row -8,
    // hence -9 steps of 254000 m; later rows lie farther south.
    EXPECT_EQ(x[12], 0.0);
    EXPECT_EQ(x[13] - x[12], 254000.0);
    EXPECT_EQ(y[0], -9 * 254000.0);
    EXPECT_EQ(y[1] - y[0], -254000.0);
    // And the projection's own point at x, y is the table's latitude and longitude.
    const Table first = read_table(out / "analysis_heights.csv");
    const std::vector<double> latitude = nc.values("latitude", 500);
    const std::vector<double> longitude = nc.values("longitude", 500);
    for (size_t n = 0; n < 500; ++n) {
        EXPECT_NEAR(latitude[n], first.latitude[n], 0.0005) << n;
        EXPECT_NEAR(longitude[n], first.longitude[n], 0.0005) << n;
        // The tables run along a row first, so n % 25 is the column and n / 25 the row. The
        // distance from the pole is turned into kilometres to match the earth radius below.
        const double r = std::hypot(x[n % 25], y[n / 25]) / 1000.0;
        // This is the inverse polar stereographic formula, with sqrt(0.75) the sine of 60 degrees.
        // For n = 12, r is 2286 km, and with a radius of 6371.2 km the latitude comes to about
        // 68.2.
        const double lat =
            90 - 2 * std::atan(r / (gp::EARTH_RADIUS_KM * (1 + std::sqrt(0.75)))) * 180 / M_PI;
        EXPECT_NEAR(lat, first.latitude[n], 0.0005) << n;
    }

    // The four tables of a field stand in the order of the file's times. A height of 588 in a
    // table is 5880 m in the file, and a vorticity of 12 is 0.00012 per second.
    const struct {
        const char* variable;
        const char* units;
        const char* standard_name;
        const char* tables[4];
        double scale;  // the table's unit in the file's
    } fields[] = {
        {"height",
         "m",
         "geopotential_height",
         {"analysis_heights", "12h_heights", "24h_heights", "36h_heights"},
         10.0},
        {"absolute_vorticity",
         "s-1",
         "atmosphere_absolute_vorticity",
         {"analysis_vorticity", "12h_vorticity", "24h_vorticity", "36h_vorticity"},
         1e-5},
        {"height_change",
         "m",
         "(none)",
         {"height_change_initial", "height_change_00-12", "height_change_12-24",
          "height_change_24-36"},
         1.0},
    };
    for (const auto& field : fields) {
        EXPECT_EQ(nc.text(field.variable, "units"), field.units);
        EXPECT_EQ(nc.text(field.variable, "standard_name"), field.standard_name);
        EXPECT_EQ(nc.text(field.variable, "grid_mapping"), "polar_stereographic");
        EXPECT_NE(nc.text(field.variable, "coordinates").find("latitude longitude"),
                  std::string::npos);
        // Time is the outermost dimension: value n at time k is at k * 500 + n, so k = 2 and n =
        // 30 give 1030, row 2 and column 6.
        const std::vector<double> values = nc.values(field.variable, 4 * 500);
        for (size_t k = 0; k < 4; ++k) {
            const Table table = read_table(out / (std::string(field.tables[k]) + ".csv"));
            ASSERT_EQ(table.value.size(), 500u);
            for (size_t n = 0; n < 500; ++n) {
                // The sample has no change before its analysis: -99 in the table, the fill
                // value in the file.
                const bool missing = table.value[n] == -99 && k == 0;
                // Only the first time treats -99 as missing; at later times it is a real fall of
                // 99 m and has to match as a number.
                const double expected =
                    missing ? double(NC_FILL_FLOAT) : table.value[n] * field.scale;
                // The relative part allows for single precision, and the small constant keeps a
                // margin where the expected value is zero.
                ASSERT_NEAR(values[k * 500 + n], expected, std::abs(expected) * 1e-6 + 1e-12)
                    << field.variable << " at " << k << ", " << n;
            }
        }
    }
}

TEST(ForecastNetcdf, IsWrittenOnlyWithAKnownTimeAndWholeOrNotAtAll) {
    ScratchFolder folder;
    const fs::path work = working_folder(folder);
    // No year: the tables, and one line saying why there is no forecast.nc.
    const ProgramRun no_year = kovra(work, {"--batch", "--export", "fields"});
    EXPECT_EQ(no_year.exit_status, 0) << no_year.errors;
    EXPECT_NE(no_year.errors.find("KOVRA: warning: forecast.nc not written: the year of "
                                  "102400Z.50R is not known (--year YYYY gives it)\n"),
              std::string::npos)
        << no_year.errors;
    EXPECT_TRUE(fs::exists(work / "fields" / "36h_heights.csv"));
    EXPECT_FALSE(fs::exists(work / "fields" / "forecast.nc"));

    // A folder in its place is refused by name and nothing is left beside it.
    fs::create_directory(work / "fields" / "forecast.nc");
    // Counted after the blocking folder is made, so a temporary file left by the refused run would
    // raise the number.
    const size_t entries = std::distance(fs::directory_iterator(work / "fields"), {});
    const ProgramRun refused = kovra(work, {"--batch", "--export", "fields", "--year", "1995"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_NE(refused.errors.find("--export: cannot write fields/forecast.nc: it is a folder"),
              std::string::npos)
        << refused.errors;
    EXPECT_EQ(std::distance(fs::directory_iterator(work / "fields"), {}), entries);

    // An input with the change of the 12 hours before it: that change at the analysis time.
    {
        // Opening for both reading and writing keeps the existing contents; writing alone would
        // empty the file. The enclosing block closes the stream, so the bytes are on disk before
        // the next run reads them.
        std::fstream input(work / "102400Z.50R", std::ios::in | std::ios::out | std::ios::binary);
        // The 500 four-byte values fill bytes 10000 to 11999.
        input.seekp(100 * 100);
        // 12.5 has an exact binary form, so the values read back can be counted by equality.
        const float change = 12.5f;
        for (int n = 0; n < 20 * 25; ++n) input.write(reinterpret_cast<const char*>(&change), 4);
    }
    // A new export folder is needed because the folder named forecast.nc still blocks "fields".
    const ProgramRun with_change = kovra(work, {"--batch", "--export", "other", "--year", "1995"});
    ASSERT_EQ(with_change.exit_status, 0) << with_change.errors;
    const NetcdfReader nc(work / "other" / "forecast.nc");
    const std::vector<double> change = nc.values("height_change", 4 * 500);
    EXPECT_EQ(std::count(change.begin(), change.begin() + 500, 12.5), 500);
    // With a change in the input, none of the three later times may hold the fill value.
    EXPECT_EQ(std::count(change.begin() + 500, change.end(), double(NC_FILL_FLOAT)), 0);
}
