// The netCDF module: writes the forecast file with the netCDF library, which it alone links, so
// that a run exporting no forecast.nc never loads that library and the many it brings (HDF5,
// curl, TLS, ...). The program makes the temporary file's name and commits it (safe_output);
// the module only fills that file.
#include <netcdf.h>

#include <cstdio>
#include <string_view>

#include "forecast/forecast_netcdf/forecast_netcdf.h"
#include "forecast/forecast_netcdf/forecast_netcdf_module.h"
#include "hemisphere_file/hemisphere_file.h"
#include "model_grid/grid_projection.h"
#include "model_grid/input_file.h"

namespace {

namespace gp = grid_projection;

// These serve as both time and forecast_period, since the units of time count hours from the
// analysis itself.
constexpr double FORECAST_HOURS[4] = {0, 12, 24, 36};
constexpr double PRESSURE_HPA = 500;

// A failed netCDF call, with the library's own words for it.
struct NetcdfFailure {
    // Held as a string so that it outlives the failing call. The struct does not derive from
    // std::exception, so kovra_netcdf_write has to catch it by its own type.
    std::string cause;
};

struct NetcdfFile {
    std::string path;
    // Stays -1 until nc_create fills it in; the helpers below need an open file.
    int id = -1;
};

// Turns a bad status into an exception, which lets the writing code run straight through and
// leaves the clean-up to kovra_netcdf_write.
void check(const NetcdfFile&, int status) {
    if (status != NC_NOERR) {
        throw NetcdfFailure{nc_strerror(status)};
    }
}

void put_text(const NetcdfFile& file, int variable, const char* name, std::string_view text) {
    // The length is passed along, so the text needs no terminating null, which a string_view does
    // not promise.
    check(file, nc_put_att_text(file.id, variable, name, text.size(), text.data()));
}

void put_number(const NetcdfFile& file, int variable, const char* name, double value) {
    check(file, nc_put_att_double(file.id, variable, name, NC_DOUBLE, 1, &value));
}

// An empty dimension list defines a scalar variable, as used for pressure, the reference time and
// the grid mapping. The file must still be in define mode.
int define(const NetcdfFile& file, const char* name, nc_type type, std::vector<int> dimensions) {
    int variable = -1;
    check(file, nc_def_var(file.id, name, type, static_cast<int>(dimensions.size()),
                           dimensions.data(), &variable));
    return variable;
}

// A coordinate or data variable's usual attributes; an empty text is left out.
void describe(const NetcdfFile& file, int variable, std::string_view standard_name,
              std::string_view long_name, std::string_view units) {
    if (!standard_name.empty())
        put_text(file, variable, "standard_name", standard_name);
    if (!long_name.empty())
        put_text(file, variable, "long_name", long_name);
    if (!units.empty())
        put_text(file, variable, "units", units);
}

int define_field(const NetcdfFile& file, const char* name, const int dims[3],
                 std::string_view standard_name, std::string_view long_name,
                 std::string_view units) {
    const int variable = define(file, name, NC_FLOAT, {dims[0], dims[1], dims[2]});
    describe(file, variable, standard_name, long_name, units);
    // The fill value must have the variable's own type, so it is written as a float here and not
    // through put_number, which writes doubles.
    const float fill = NC_FILL_FLOAT;
    check(file, nc_put_att_float(file.id, variable, "_FillValue", NC_FLOAT, 1, &fill));
    // Readers follow these attributes by name, so the names here must match the variables that
    // write_content defines; renaming one there means changing it here.
    put_text(file, variable, "grid_mapping", "polar_stereographic");
    put_text(file, variable, "coordinates",
             "latitude longitude forecast_reference_time forecast_period pressure");
    return variable;
}

// The four times of a field, each columns * rows values (a missing one as the fill value).
void put_field(const NetcdfFile& file, int variable, const ForecastFileContent& content,
               const std::array<FieldValues, 4>& values, const std::array<bool, 4>& missing) {
    // Each factor is widened before multiplying, so the product is not formed in int.
    const size_t points = static_cast<size_t>(content.columns) * static_cast<size_t>(content.rows);
    for (size_t k = 0; k < 4; ++k) {
        // Starting from all fill values covers a missing field and a short one alike: on a 3 x 2
        // grid, four values leave the last two points as fill. Values beyond the grid's size are
        // ignored.
        std::vector<float> written(points, NC_FILL_FLOAT);
        if (!missing[k]) {
            for (size_t n = 0; n < points && n < values[k].size(); ++n) written[n] = values[k][n];
        }
        // One call writes the whole grid at a single time: k = 2 is the 24 h field. The order
        // time, y, x matches the dimensions of define_field and the row-after-row layout of the
        // values.
        const size_t start[3] = {k, 0, 0};
        const size_t count[3] = {1, static_cast<size_t>(content.rows),
                                 static_cast<size_t>(content.columns)};
        check(file, nc_put_vara_float(file.id, variable, start, count, written.data()));
    }
}

// Works in the two phases the classic netCDF format asks for: dimensions, variables and attributes
// are all defined up to nc_enddef, and the values go in after it. A new variable therefore needs
// its definition above that call and its data below.
void write_content(const NetcdfFile& file, const ForecastFileContent& content) {
    const size_t columns = static_cast<size_t>(content.columns);
    const size_t rows = static_cast<size_t>(content.rows);
    int time_dim = -1, y_dim = -1, x_dim = -1;
    check(file, nc_def_dim(file.id, "time", 4, &time_dim));
    check(file, nc_def_dim(file.id, "y", rows, &y_dim));
    check(file, nc_def_dim(file.id, "x", columns, &x_dim));
    // Shared by time and forecast_reference_time so that both count from the same moment; the
    // reference is then 0 and the last map 36.
    const std::string time_units = hours_since_text(content.reference);

    const int time = define(file, "time", NC_DOUBLE, {time_dim});
    describe(file, time, "time", "valid time", time_units);
    put_text(file, time, "calendar", "standard");
    put_text(file, time, "axis", "T");
    const int reference = define(file, "forecast_reference_time", NC_DOUBLE, {});
    describe(file, reference, "forecast_reference_time", "analysis time", time_units);
    put_text(file, reference, "calendar", "standard");
    const int period = define(file, "forecast_period", NC_DOUBLE, {time_dim});
    describe(file, period, "forecast_period", "hours since the analysis", "hours");
    const int pressure = define(file, "pressure", NC_DOUBLE, {});
    describe(file, pressure, "air_pressure", "pressure level", "hPa");
    put_text(file, pressure, "positive", "down");
    const int y = define(file, "y", NC_DOUBLE, {y_dim});
    describe(file, y, "projection_y_coordinate", "y on the projection, north of the pole", "m");
    put_text(file, y, "axis", "Y");
    const int x = define(file, "x", NC_DOUBLE, {x_dim});
    describe(file, x, "projection_x_coordinate", "x on the projection, east of the pole", "m");
    put_text(file, x, "axis", "X");
    const int latitude = define(file, "latitude", NC_DOUBLE, {y_dim, x_dim});
    describe(file, latitude, "latitude", "latitude", "degrees_north");
    const int longitude = define(file, "longitude", NC_DOUBLE, {y_dim, x_dim});
    describe(file, longitude, "longitude", "longitude", "degrees_east");

    // A scalar that exists to carry the projection's attributes, which the fields point to through
    // grid_mapping.
    const int mapping = define(file, "polar_stereographic", NC_INT, {});
    put_text(file, mapping, "grid_mapping_name", "polar_stereographic");
    put_number(file, mapping, "straight_vertical_longitude_from_pole",
               gp::ORIENTATION_LONGITUDE_DEG);
    put_number(file, mapping, "latitude_of_projection_origin", 90.0);
    put_number(file, mapping, "standard_parallel", gp::TRUE_LATITUDE_DEG);
    put_number(file, mapping, "false_easting", 0.0);
    put_number(file, mapping, "false_northing", 0.0);
    // Given in metres, like the x and y coordinates, while the grid constants are in kilometres.
    put_number(file, mapping, "earth_radius", gp::EARTH_RADIUS_KM * 1000.0);

    // Slowest-varying first, as netCDF's C interface orders dimensions, so that x runs fastest
    // within a row.
    const int dims[3] = {time_dim, y_dim, x_dim};
    const int height = define_field(file, "height", dims, "geopotential_height",
                                    "500 hPa geopotential height", "m");
    const int vorticity =
        define_field(file, "absolute_vorticity", dims, "atmosphere_absolute_vorticity",
                     "500 hPa absolute vorticity", "s-1");
    // The empty standard name makes describe leave that attribute out, so the long name and the
    // comment have to explain the field.
    const int change =
        define_field(file, "height_change", dims, "",
                     "change of the 500 hPa height in the 12 hours ending at time", "m");
    put_text(file, change, "comment",
             "at the analysis time the change of the 12 hours before it, from the input file; "
             "the fill value where the input file has none");

    put_text(file, NC_GLOBAL, "Conventions", "CF-1.8");
    put_text(file, NC_GLOBAL, "title", content.title);
    put_text(file, NC_GLOBAL, "history", content.history);
    put_text(file, NC_GLOBAL, "source", "KOVRA barotropic 500 hPa forecast");
    put_text(file, NC_GLOBAL, "input_file", content.source_file);
    put_text(file, NC_GLOBAL, "scheme", content.scheme);
    put_text(file, NC_GLOBAL, "scheme_settings", content.scheme_settings);
    put_text(file, NC_GLOBAL, "domain", content.domain);
    // Ends define mode; in this format the data calls below would fail without it.
    check(file, nc_enddef(file.id));

    check(file, nc_put_var_double(file.id, time, FORECAST_HOURS));
    check(file, nc_put_var_double(file.id, period, FORECAST_HOURS));
    const double zero = 0;
    check(file, nc_put_var_double(file.id, reference, &zero));
    check(file, nc_put_var_double(file.id, pressure, &PRESSURE_HPA));
    // The number itself carries no meaning, since the mapping is described by its attributes.
    const int mapping_value = 0;
    check(file, nc_put_var_int(file.id, mapping, &mapping_value));
    const gp::GridPlacement& placement = gp::MODEL_PLACEMENT;
    const double spacing_m = gp::GRID_SPACING_KM * 1000.0;
    std::vector<double> ys(rows), xs(columns), lats(rows * columns), lons(rows * columns);
    // Grid points count from 1 and vectors from 0, hence the j - 1. With the pole at (13, -8) and
    // 254 km spacing, as grid_domain_text words them, row 1 lies at y = (-8 - 1) * 254000 =
    // -2286000 m and y falls further with each row southward; column 13 has x = 0.
    for (size_t j = 1; j <= rows; ++j) ys[j - 1] = (placement.pole_j - double(j)) * spacing_m;
    for (size_t i = 1; i <= columns; ++i) xs[i - 1] = (double(i) - placement.pole_i) * spacing_m;
    for (size_t j = 1; j <= rows; ++j) {
        for (size_t i = 1; i <= columns; ++i) {
            // The grid point is given column first, but the arrays are stored row by row: with 10
            // columns, i = 3 and j = 2 land at index 1 * 10 + 2 = 12.
            const gp::LatLon at = gp::grid_to_latlon({double(i), double(j)}, placement);
            lats[(j - 1) * columns + (i - 1)] = at.lat_deg;
            lons[(j - 1) * columns + (i - 1)] = at.lon_deg;
        }
    }
    check(file, nc_put_var_double(file.id, y, ys.data()));
    check(file, nc_put_var_double(file.id, x, xs.data()));
    check(file, nc_put_var_double(file.id, latitude, lats.data()));
    check(file, nc_put_var_double(file.id, longitude, lons.data()));
    // The empty braces make four false flags, so heights and vorticity are written as present at
    // all four times; only the height change can be missing.
    put_field(file, height, content, content.height_m, {});
    put_field(file, vorticity, content, content.absolute_vorticity, {});
    put_field(file, change, content, content.height_change_m, content.height_change_missing);
}

}  // namespace

// Reports the interface number this module was compiled with, so that it can be compared with the
// one a caller was built for.
extern "C" KOVRA_NETCDF_EXPORT int kovra_netcdf_interface() {
    return KOVRA_NETCDF_INTERFACE;
}

// Fills the file at the temporary name and closes it. A netCDF failure comes back as false with
// the library's words in cause; on success cause is left alone.
extern "C" KOVRA_NETCDF_EXPORT bool kovra_netcdf_write(const char* temporary,
                                                       const ForecastFileContent& content,
                                                       std::string& cause) {
    NetcdfFile file{temporary};
    try {
        // NC_CLOBBER allows a file already at the temporary name to be replaced. This call stands
        // outside the inner try because a failed create leaves no open file to abort.
        check(file, nc_create(temporary, NC_CLOBBER | NC_64BIT_OFFSET, &file.id));
        try {
            write_content(file, content);
        } catch (const NetcdfFailure&) {
            // Gives up the open file before the failure travels on. The status of nc_abort is not
            // looked at, so the cause reported stays that of the first failure.
            nc_abort(file.id);
            throw;
        }
        // Closing can flush buffered data, so a write error may show up only here; its status
        // counts as much as that of any write.
        check(file, nc_close(file.id));
    } catch (const NetcdfFailure& failure) {
        cause = failure.cause;
        return false;
    }
    return true;
}

// The result is assigned only once the whole read has returned, and a failure is reported through
// error and false.
extern "C" KOVRA_NETCDF_EXPORT bool kovra_netcdf_read_hemisphere(const char* path,
                                                                 HemisphereAnalysis& analysis,
                                                                 std::string& error) {
    try {
        analysis = read_hemisphere_file(path);
    } catch (const InputFileError& e) {
        // Passed on as it stands, since this text already opens with the path; the general case
        // below has to add it.
        error = e.what();
        return false;
    } catch (const std::exception& e) {  // no exception leaves the module
        error = std::string(path) + ": " + e.what();
        return false;
    }
    return true;
}
