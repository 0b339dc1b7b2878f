#include "tests/ingest/ingest_test_files.h"

#include <eccodes.h>
#include <netcdf.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "model_grid/grid_projection.h"

namespace {

using PointValue =
    std::function<double(const std::vector<double>& lat, const std::vector<double>& lon, size_t k)>;

void append_message(const std::string& path, const GribGrid& grid, const std::string& short_name,
                    long level, long date, long time, const PointValue& field,
                    long uv_relative_to_grid = -1, const ProductKeys& product = {}) {
    codes_handle* h = codes_grib_handle_new_from_samples(nullptr, grid.sample.c_str());
    if (h == nullptr)
        throw std::runtime_error("no ecCodes sample " + grid.sample);
    for (const auto& [key, value] : grid.integers)
        if (codes_set_long(h, key.c_str(), value) != 0)
            throw std::runtime_error("cannot set " + key);
    for (const auto& [key, value] : grid.numbers)
        if (codes_set_double(h, key.c_str(), value) != 0)
            throw std::runtime_error("cannot set " + key);
    for (const auto& [key, value] : product)
        if (codes_set_long(h, key.c_str(), value) != 0)
            throw std::runtime_error("cannot set " + key);
    codes_set_string(h, "typeOfLevel", "isobaricInhPa", nullptr);
    codes_set_long(h, "level", level);
    size_t length = short_name.size();
    codes_set_string(h, "shortName", short_name.c_str(), &length);
    codes_set_long(h, "dataDate", date);
    codes_set_long(h, "dataTime", time);
    codes_set_long(h, "stepRange", 0);
    codes_set_string(h, "packingType", "grid_ieee", nullptr);

    codes_set_long(h, "numberOfDataPoints", grid.points);
    const size_t count = static_cast<size_t>(grid.points);
    std::vector<double> lat(count), lon(count), values(count, 5000.0);
    codes_set_double_array(h, "values", values.data(), count);
    // The positions as a reader will see them: from a fresh copy of the encoded message (the
    // handle being edited can still iterate in the sample's old scanning order).
    codes_handle* encoded = codes_handle_clone(h);
    const int placed = codes_grib_get_data(encoded, lat.data(), lon.data(), values.data());
    codes_handle_delete(encoded);
    if (placed != 0)
        throw std::runtime_error("ecCodes cannot place the points of the test grid");
    for (size_t k = 0; k < count; ++k) values[k] = field(lat, lon, k);
    if (uv_relative_to_grid >= 0)
        codes_set_long(h, "uvRelativeToGrid", uv_relative_to_grid);
    if (codes_set_double_array(h, "values", values.data(), count) != 0)
        throw std::runtime_error("cannot set the values");
    if (codes_write_message(h, path.c_str(), "a") != 0)
        throw std::runtime_error("cannot write " + path);
    codes_handle_delete(h);
}

// Direction of a grid's column axis at point k, radians from local east, from the positions
// of its neighbours in the row.
double column_axis(const std::vector<double>& lat, const std::vector<double>& lon, size_t k,
                   long columns) {
    const size_t column = k % static_cast<size_t>(columns);
    const size_t a = column > 0 ? k - 1 : k;
    const size_t b = column + 1 < static_cast<size_t>(columns) ? k + 1 : k;
    double dlon = std::remainder(lon[b] - lon[a], 360.0);
    const double dx = dlon * std::cos(lat[k] * std::numbers::pi / 180);
    return std::atan2(lat[b] - lat[a], dx);
}

}  // namespace

// ecCodes leaves a few allocations behind on its error paths (an unknown template, a grid it
// cannot place), which the refusal tests take; the leak checker of a sanitizer build is told.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libeccodes\n";
}

void append_grib2(const std::string& path, const GribGrid& grid, const std::string& short_name,
                  long level, long date, long time, const AnalyticField& field,
                  const ProductKeys& product) {
    append_message(
        path, grid, short_name, level, date, time,
        [&](const std::vector<double>& lat, const std::vector<double>& lon, size_t k) {
            return field(lat[k], lon[k]);
        },
        -1, product);
}

void append_grib2_wind(const std::string& path, const GribGrid& grid, long date, long time,
                       const AnalyticField& east, const AnalyticField& north, bool grid_relative) {
    long columns = 0;
    for (const auto& [key, value] : grid.integers)
        if (key == "Nx" || key == "Ni")
            columns = value;
    for (int component = 0; component < 2; ++component)
        append_message(
            path, grid, component == 0 ? "u" : "v", 500, date, time,
            [&](const std::vector<double>& lat, const std::vector<double>& lon, size_t k) {
                const double u = east(lat[k], lon[k]), v = north(lat[k], lon[k]);
                if (!grid_relative)
                    return component == 0 ? u : v;
                const double a = column_axis(lat, lon, k, columns);
                return component == 0 ? u * std::cos(a) + v * std::sin(a)
                                      : -u * std::sin(a) + v * std::cos(a);
            },
            grid_relative ? 1 : 0);
}

namespace {

void check(int status) {
    if (status != NC_NOERR)
        throw std::runtime_error(nc_strerror(status));
}

void text(int file, int var, const char* name, const std::string& value) {
    check(nc_put_att_text(file, var, name, value.size(), value.c_str()));
}

}  // namespace

void write_netcdf(const std::string& path, const NetcdfLayout& s) {
    int file = -1;
    check(nc_create(path.c_str(), s.netcdf4 ? NC_CLOBBER | NC_NETCDF4 : NC_CLOBBER, &file));
    std::vector<int> dims;
    int time_dim = -1, member_dim = -1, level_dim = -1, lat_dim = -1, lon_dim = -1;
    if (!s.times.empty()) {
        check(nc_def_dim(file, "time", s.times.size(), &time_dim));
        dims.push_back(time_dim);
    }
    if (s.members > 0) {
        check(nc_def_dim(file, "member", static_cast<size_t>(s.members), &member_dim));
        dims.push_back(member_dim);
    }
    check(nc_def_dim(file, "level", s.levels_hpa.size(), &level_dim));
    dims.push_back(level_dim);
    check(nc_def_dim(file, s.projected ? "y" : "lat", static_cast<size_t>(s.rows), &lat_dim));
    dims.push_back(lat_dim);
    check(nc_def_dim(file, s.projected ? "x" : "lon", static_cast<size_t>(s.columns), &lon_dim));
    dims.push_back(lon_dim);
    const int plane[2] = {lat_dim, lon_dim};

    int time_var = -1, level_var = -1, lat_var = -1, lon_var = -1;
    if (time_dim >= 0) {
        check(nc_def_var(file, "time", NC_DOUBLE, 1, &time_dim, &time_var));
        text(file, time_var, "units", "hours since 2007-01-24 00:00:00");
        text(file, time_var, "standard_name", "time");
    }
    check(nc_def_var(file, "level", NC_DOUBLE, 1, &level_dim, &level_var));
    text(file, level_var, "units", s.level_units);
    check(nc_def_var(file, "lat", NC_DOUBLE, s.projected ? 2 : 1, s.projected ? plane : &lat_dim,
                     &lat_var));
    text(file, lat_var, "units", "degrees_north");
    check(nc_def_var(file, "lon", NC_DOUBLE, s.projected ? 2 : 1, s.projected ? plane : &lon_dim,
                     &lon_var));
    text(file, lon_var, "units", "degrees_east");

    const nc_type type = s.packed ? NC_SHORT : NC_FLOAT;
    int z_var = -1, u_var = -1, v_var = -1;
    check(nc_def_var(file, s.height_name.c_str(), type, static_cast<int>(dims.size()), dims.data(),
                     &z_var));
    if (!s.height_standard_name.empty())
        text(file, z_var, "standard_name", s.height_standard_name);
    text(file, z_var, "units", s.height_units);
    if (s.projected)
        text(file, z_var, "coordinates", "lat lon");
    const double scale = 0.5, offset = 5000.0;
    if (s.packed) {
        check(nc_put_att_double(file, z_var, "scale_factor", NC_DOUBLE, 1, &scale));
        check(nc_put_att_double(file, z_var, "add_offset", NC_DOUBLE, 1, &offset));
        const short fill = -32767;
        check(nc_put_att_short(file, z_var, "_FillValue", NC_SHORT, 1, &fill));
    }
    if (s.winds) {
        check(nc_def_var(file, "u", NC_FLOAT, static_cast<int>(dims.size()), dims.data(), &u_var));
        text(file, u_var, "standard_name", s.projected ? "x_wind" : "eastward_wind");
        text(file, u_var, "units", "m s-1");
        check(nc_def_var(file, "v", NC_FLOAT, static_cast<int>(dims.size()), dims.data(), &v_var));
        text(file, v_var, "standard_name", s.projected ? "y_wind" : "northward_wind");
        text(file, v_var, "units", "m s-1");
    }
    check(nc_enddef(file));

    if (time_var >= 0)
        check(nc_put_var_double(file, time_var, s.times.data()));
    check(nc_put_var_double(file, level_var, s.levels_hpa.data()));
    // Every point's position, row by row; on the projected grid also the direction of local
    // east from its x axis, to turn the wind to the grid's axes.
    std::vector<double> lats, lons, east_angle;
    for (int j = 0; j < s.rows; ++j)
        for (int i = 0; i < s.columns; ++i) {
            if (!s.projected) {
                lats.push_back(s.lat0 + j * s.lat_step);
                lons.push_back(s.lon0 + i * s.lon_step);
                continue;
            }
            const auto p = grid_projection::grid_to_latlon({s.i0 + i * s.step, s.j0 - j * s.step});
            lats.push_back(p.lat_deg);
            lons.push_back(p.lon_deg);
            const auto a = grid_projection::latlon_to_grid({p.lat_deg, p.lon_deg - 0.01});
            const auto b = grid_projection::latlon_to_grid({p.lat_deg, p.lon_deg + 0.01});
            east_angle.push_back(std::atan2(-(b.j - a.j), b.i - a.i));
        }
    if (s.projected) {
        check(nc_put_var_double(file, lat_var, lats.data()));
        check(nc_put_var_double(file, lon_var, lons.data()));
    } else {
        std::vector<double> column_lats, row_lons(lons.begin(), lons.begin() + s.columns);
        for (int j = 0; j < s.rows; ++j)
            column_lats.push_back(lats[static_cast<size_t>(j) * s.columns]);
        check(nc_put_var_double(file, lat_var, column_lats.data()));
        check(nc_put_var_double(file, lon_var, row_lons.data()));
    }

    const size_t times = s.times.empty() ? 1 : s.times.size();
    const size_t members = s.members > 0 ? static_cast<size_t>(s.members) : 1;
    for (size_t t = 0; t < times; ++t)
        for (size_t m = 0; m < members; ++m)
            for (size_t k = 0; k < s.levels_hpa.size(); ++k) {
                std::vector<size_t> start, count;
                if (time_dim >= 0) {
                    start.push_back(t);
                    count.push_back(1);
                }
                if (member_dim >= 0) {
                    start.push_back(m);
                    count.push_back(1);
                }
                // One at a time: GCC 12 at -O3 takes an initializer-list insert after the
                // push_backs for a write past the list (a false -Warray-bounds).
                for (const size_t first : {k, size_t{0}, size_t{0}}) start.push_back(first);
                for (const size_t extent :
                     {size_t{1}, static_cast<size_t>(s.rows), static_cast<size_t>(s.columns)})
                    count.push_back(extent);
                const double hour = s.times.empty() ? 0 : s.times[t];
                // Other levels hold a field that is plainly not the 500 hPa one.
                const double level_shift =
                    s.levels_hpa[k] == 500 || s.levels_hpa[k] == 50000 ? 0 : 3000;
                std::vector<double> z, u, v;
                for (size_t n = 0; n < lats.size(); ++n) {
                    const double lat = lats[n], lon = lons[n];
                    double height = s.height(hour, static_cast<int>(m), lat, lon) + level_shift;
                    double stored = height * s.height_factor;
                    if (s.packed)
                        stored = std::round((stored - offset) / scale);
                    z.push_back(stored);
                    if (s.winds) {
                        const double east = s.u(hour, static_cast<int>(m), lat, lon);
                        const double north = s.v(hour, static_cast<int>(m), lat, lon);
                        if (!s.projected) {
                            u.push_back(east);
                            v.push_back(north);
                        } else {
                            const double a = east_angle[n];
                            u.push_back(east * std::cos(a) - north * std::sin(a));
                            v.push_back(east * std::sin(a) + north * std::cos(a));
                        }
                    }
                }
                check(nc_put_vara_double(file, z_var, start.data(), count.data(), z.data()));
                if (s.winds) {
                    check(nc_put_vara_double(file, u_var, start.data(), count.data(), u.data()));
                    check(nc_put_vara_double(file, v_var, start.data(), count.data(), v.data()));
                }
            }
    check(nc_close(file));
}

GribGrid lambert_60km_grid() {
    return {
        "regular_ll_pl_grib2",
        {{"latitudeOfFirstGridPointInDegrees", 8},
         {"longitudeOfFirstGridPointInDegrees", 218},
         {"LaDInDegrees", 50},
         {"LoVInDegrees", 255},
         {"Latin1InDegrees", 50},
         {"Latin2InDegrees", 50},
         {"DxInMetres", 60000},
         {"DyInMetres", 60000}},
        {{"gridDefinitionTemplateNumber", 30}, {"Nx", 150}, {"Ny", 115}, {"jScansPositively", 1}},
        150 * 115};
}
