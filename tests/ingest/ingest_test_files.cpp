#include "ingest_test_files.h"

#include <eccodes.h>
#include <netcdf.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

void append_grib2(const std::string& path, const GribGrid& grid, const std::string& short_name,
                  long level, long date, long time, const AnalyticField& field) {
    codes_handle* h = codes_grib_handle_new_from_samples(nullptr, grid.sample.c_str());
    if (h == nullptr)
        throw std::runtime_error("no ecCodes sample " + grid.sample);
    for (const auto& [key, value] : grid.integers)
        if (codes_set_long(h, key.c_str(), value) != 0)
            throw std::runtime_error("cannot set " + key);
    for (const auto& [key, value] : grid.numbers)
        if (codes_set_double(h, key.c_str(), value) != 0)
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
    for (size_t k = 0; k < count; ++k) values[k] = field(lat[k], lon[k]);
    if (codes_set_double_array(h, "values", values.data(), count) != 0)
        throw std::runtime_error("cannot set the values");
    if (codes_write_message(h, path.c_str(), "a") != 0)
        throw std::runtime_error("cannot write " + path);
    codes_handle_delete(h);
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

void write_netcdf(const std::string& path, const NetcdfSpec& s) {
    int file = -1;
    check(nc_create(path.c_str(), NC_CLOBBER, &file));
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
    check(nc_def_dim(file, "lat", static_cast<size_t>(s.rows), &lat_dim));
    dims.push_back(lat_dim);
    check(nc_def_dim(file, "lon", static_cast<size_t>(s.columns), &lon_dim));
    dims.push_back(lon_dim);

    int time_var = -1, level_var = -1, lat_var = -1, lon_var = -1;
    if (time_dim >= 0) {
        check(nc_def_var(file, "time", NC_DOUBLE, 1, &time_dim, &time_var));
        text(file, time_var, "units", "hours since 2007-01-24 00:00:00");
        text(file, time_var, "standard_name", "time");
    }
    check(nc_def_var(file, "level", NC_DOUBLE, 1, &level_dim, &level_var));
    text(file, level_var, "units", s.level_units);
    check(nc_def_var(file, "lat", NC_DOUBLE, 1, &lat_dim, &lat_var));
    text(file, lat_var, "units", "degrees_north");
    check(nc_def_var(file, "lon", NC_DOUBLE, 1, &lon_dim, &lon_var));
    text(file, lon_var, "units", "degrees_east");

    const nc_type type = s.packed ? NC_SHORT : NC_FLOAT;
    int z_var = -1, u_var = -1, v_var = -1;
    check(nc_def_var(file, s.height_name.c_str(), type, static_cast<int>(dims.size()), dims.data(),
                     &z_var));
    if (!s.height_standard_name.empty())
        text(file, z_var, "standard_name", s.height_standard_name);
    text(file, z_var, "units", s.height_units);
    const double scale = 0.5, offset = 5000.0;
    if (s.packed) {
        check(nc_put_att_double(file, z_var, "scale_factor", NC_DOUBLE, 1, &scale));
        check(nc_put_att_double(file, z_var, "add_offset", NC_DOUBLE, 1, &offset));
        const short fill = -32767;
        check(nc_put_att_short(file, z_var, "_FillValue", NC_SHORT, 1, &fill));
    }
    if (s.winds) {
        check(nc_def_var(file, "u", NC_FLOAT, static_cast<int>(dims.size()), dims.data(), &u_var));
        text(file, u_var, "standard_name", "eastward_wind");
        text(file, u_var, "units", "m s-1");
        check(nc_def_var(file, "v", NC_FLOAT, static_cast<int>(dims.size()), dims.data(), &v_var));
        text(file, v_var, "standard_name", "northward_wind");
        text(file, v_var, "units", "m s-1");
    }
    check(nc_enddef(file));

    if (time_var >= 0)
        check(nc_put_var_double(file, time_var, s.times.data()));
    check(nc_put_var_double(file, level_var, s.levels_hpa.data()));
    std::vector<double> lats(static_cast<size_t>(s.rows)), lons(static_cast<size_t>(s.columns));
    for (int j = 0; j < s.rows; ++j) lats[j] = s.lat0 + j * s.lat_step;
    for (int i = 0; i < s.columns; ++i) lons[i] = s.lon0 + i * s.lon_step;
    check(nc_put_var_double(file, lat_var, lats.data()));
    check(nc_put_var_double(file, lon_var, lons.data()));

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
                start.insert(start.end(), {k, 0, 0});
                count.insert(count.end(),
                             {1, static_cast<size_t>(s.rows), static_cast<size_t>(s.columns)});
                const double hour = s.times.empty() ? 0 : s.times[t];
                // Other levels hold a field that is plainly not the 500 hPa one.
                const double level_shift =
                    s.levels_hpa[k] == 500 || s.levels_hpa[k] == 50000 ? 0 : 3000;
                std::vector<double> z, u, v;
                for (double lat : lats)
                    for (double lon : lons) {
                        double height = s.height(hour, static_cast<int>(m), lat, lon) + level_shift;
                        double stored = height * s.height_factor;
                        if (s.packed)
                            stored = std::round((stored - offset) / scale);
                        z.push_back(stored);
                        if (s.winds) {
                            u.push_back(s.u(hour, static_cast<int>(m), lat, lon));
                            v.push_back(s.v(hour, static_cast<int>(m), lat, lon));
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
