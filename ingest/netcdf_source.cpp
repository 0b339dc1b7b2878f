// Reading 500 hPa heights and winds from netCDF files that follow the CF conventions.
//
// The coordinates are recognised by their attributes: longitude and latitude by units
// "degrees_east"/"degrees_north" or the standard names, the vertical by pressure units
// (Pa, hPa, mbar, mb) or the standard name air_pressure, the time by units "<unit> since
// <date>", ensemble members by the standard name "realization" or a dimension named member,
// number, realization or ensemble. Heights are the variable of standard name
// geopotential_height (units m or gpm, or km), or geopotential (m2 s-2, divided by standard
// gravity); winds eastward_wind and northward_wind, or x_wind and y_wind along the grid's axes.
// Packed values are unpacked with scale_factor and add_offset; _FillValue and missing_value
// mark missing points. Longitude and latitude may be one-dimensional coordinates of a
// latitude/longitude grid or two-dimensional coordinates (the "coordinates" attribute) of a
// projection's grid.
//
// The library trusts the lengths in a file's header (a damaged classic header has it ask for
// gigabytes) and is run in a child process (decode_cage.h): the file is opened and read there
// and its fields handed back.
#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ingest/decode_cage.h"
#include "ingest/ingest_error.h"
#include "ingest/source_analysis.h"
#include "ingest/source_wire.h"

namespace {

struct NcFile {
    int id = -1;
    std::string path;
    ~NcFile() {
        if (id >= 0)
            nc_close(id);
    }
    void check(int status, const std::string& what) const {
        if (status != NC_NOERR)
            throw IngestError(path + ": netCDF cannot " + what + ": " + nc_strerror(status));
    }
};

std::string text_attribute(int file, int var, const char* name) {
    size_t length = 0;
    nc_type type = 0;
    if (nc_inq_att(file, var, name, &type, &length) != NC_NOERR || type != NC_CHAR)
        return "";
    std::string value(length, '\0');
    if (nc_get_att_text(file, var, name, value.data()) != NC_NOERR)
        return "";
    while (!value.empty() && (value.back() == '\0' || value.back() == ' ')) value.pop_back();
    return value;
}

std::optional<double> number_attribute(int file, int var, const char* name) {
    double value = 0;
    size_t length = 0;
    if (nc_inq_attlen(file, var, name, &length) != NC_NOERR || length < 1)
        return std::nullopt;
    nc_type type = 0;
    nc_inq_atttype(file, var, name, &type);
    if (type == NC_CHAR)
        return std::nullopt;
    std::vector<double> values(length);
    if (nc_get_att_double(file, var, name, values.data()) != NC_NOERR)
        return std::nullopt;
    value = values[0];
    return value;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

enum class Axis { None, X, Y, Level, Time, Member };

struct Dimension {
    std::string name;
    size_t length = 0;
    Axis axis = Axis::None;
    int variable = -1;  // its coordinate variable
    std::vector<double> values;
};

double pressure_to_hpa(const std::string& units) {
    const std::string u = lower(units);
    if (u == "pa")
        return 0.01;
    if (u == "hpa" || u == "mbar" || u == "mb" || u == "millibar" || u == "millibars")
        return 1.0;
    if (u == "kpa")
        return 10.0;
    return 0.0;
}

Axis axis_of(int file, int var, const std::string& name) {
    const std::string units = lower(text_attribute(file, var, "units"));
    const std::string standard = text_attribute(file, var, "standard_name");
    const std::string axis = text_attribute(file, var, "axis");
    if (units == "degrees_east" || units == "degree_east" || standard == "longitude")
        return Axis::X;
    if (units == "degrees_north" || units == "degree_north" || standard == "latitude")
        return Axis::Y;
    if (standard == "air_pressure" || pressure_to_hpa(units) > 0)
        return Axis::Level;
    if (units.find(" since ") != std::string::npos || standard == "time" || axis == "T")
        return Axis::Time;
    const std::string n = lower(name);
    if (standard == "realization" || n == "member" || n == "number" || n == "realization" ||
        n == "ensemble")
        return Axis::Member;
    if (axis == "X")
        return Axis::X;
    if (axis == "Y")
        return Axis::Y;
    return Axis::None;
}

// "hours since 1996-01-01 00:00:00" as hours per unit and the origin in hours since 1970.
bool time_origin(const std::string& units, double& hours_per_unit, double& origin_hours) {
    std::istringstream in(lower(units));
    std::string unit, since, date, clock;
    in >> unit >> since >> date;
    if (since != "since")
        return false;
    if (unit.rfind("second", 0) == 0 || unit == "s")
        hours_per_unit = 1.0 / 3600;
    else if (unit.rfind("minute", 0) == 0)
        hours_per_unit = 1.0 / 60;
    else if (unit.rfind("hour", 0) == 0 || unit == "h")
        hours_per_unit = 1.0;
    else if (unit.rfind("day", 0) == 0)
        hours_per_unit = 24.0;
    else
        return false;
    const auto t = date.find('t');
    if (t != std::string::npos) {
        clock = date.substr(t + 1);
        date = date.substr(0, t);
    } else {
        in >> clock;
    }
    int y = 0, m = 0, d = 0, hh = 0, mm = 0;
    double ss = 0;
    if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3)
        return false;
    std::sscanf(clock.c_str(), "%d:%d:%lf", &hh, &mm, &ss);
    ValidTime v;
    v.year = y;
    v.month = m;
    v.day = d;
    origin_hours = static_cast<double>(v.hours()) + hh + mm / 60.0 + ss / 3600.0;
    return true;
}

enum class Quantity { None, Height, Geopotential, EastWind, NorthWind, XWind, YWind };

Quantity quantity_of(int file, int var, const std::string& name) {
    const std::string standard = text_attribute(file, var, "standard_name");
    const std::string units = lower(text_attribute(file, var, "units"));
    const std::string n = lower(name);
    const bool geopotential_units = units == "m2 s-2" || units == "m**2 s**-2" ||
                                    units == "m^2/s^2" || units == "m2/s2" || units == "m^2 s^-2";
    if (standard == "geopotential" || (standard.empty() && n == "z" && geopotential_units))
        return Quantity::Geopotential;
    if (standard == "geopotential_height")
        return Quantity::Height;
    if (standard.empty() &&
        (n == "z" || n == "gh" || n == "hgt" || n == "zg" || n == "geopotential_height"))
        return geopotential_units ? Quantity::Geopotential : Quantity::Height;
    if (standard == "eastward_wind" || (standard.empty() && (n == "u" || n == "ua" || n == "uwnd")))
        return Quantity::EastWind;
    if (standard == "northward_wind" ||
        (standard.empty() && (n == "v" || n == "va" || n == "vwnd")))
        return Quantity::NorthWind;
    if (standard == "x_wind")
        return Quantity::XWind;
    if (standard == "y_wind")
        return Quantity::YWind;
    return Quantity::None;
}

double height_units_factor(const std::string& units) {
    const std::string u = lower(units);
    if (u == "km")
        return 1000.0;
    if (u == "dam")
        return 10.0;
    return 1.0;  // m, gpm, "geopotential meters"
}

struct Variable {
    int id = -1;
    std::string name;
    Quantity quantity = Quantity::None;
    std::vector<int> dims;
};

// The most values a coordinate or a grid may have before anything is sized by it.
void check_count(const std::string& path, const std::string& what, size_t count) {
    if (count > MAX_SOURCE_POINTS)
        throw IngestError(path + ": " + what + " has " + std::to_string(count) +
                          " points, more than the " + std::to_string(MAX_SOURCE_POINTS) +
                          " of the largest grid INGEST reads");
}

void check_grid(const std::string& path, const std::string& name, size_t nx, size_t ny) {
    if (nx != 0 && ny > MAX_SOURCE_POINTS / nx)
        throw IngestError(path + ": the grid of " + name + " of " + std::to_string(nx) + " x " +
                          std::to_string(ny) + " points is larger than the " +
                          std::to_string(MAX_SOURCE_POINTS) + " points of the largest grid " +
                          "INGEST reads");
}

SourceContents read_in_child(const std::string& path, CageChannel& channel) {
    cage_step(channel, {0, false, "the file", CAGE_DECODE_SECONDS});
    NcFile nc;
    nc.path = path;
    nc.check(nc_open(path.c_str(), NC_NOWRITE, &nc.id), "open the file");
    const int file = nc.id;

    int dim_count = 0, var_count = 0;
    nc.check(nc_inq_ndims(file, &dim_count), "read the dimensions");
    nc.check(nc_inq_nvars(file, &var_count), "read the variables");
    std::vector<Dimension> dims(static_cast<size_t>(dim_count));
    for (int d = 0; d < dim_count; ++d) {
        char name[NC_MAX_NAME + 1] = {0};
        nc.check(nc_inq_dim(file, d, name, &dims[d].length), "read the dimensions");
        dims[d].name = name;
        int var = -1;
        if (nc_inq_varid(file, name, &var) == NC_NOERR) {
            int ndims = 0;
            nc_inq_varndims(file, var, &ndims);
            if (ndims == 1) {
                dims[d].variable = var;
                dims[d].axis = axis_of(file, var, name);
                check_count(path, std::string("the coordinate ") + name, dims[d].length);
                dims[d].values.resize(dims[d].length);
                nc.check(nc_get_var_double(file, var, dims[d].values.data()),
                         std::string("read the coordinate ") + name);
            }
        } else {
            const std::string n = lower(name);
            if (n == "member" || n == "number" || n == "realization" || n == "ensemble")
                dims[d].axis = Axis::Member;
        }
    }

    SourceContents contents;
    contents.path = path;
    std::vector<Variable> fields;
    for (int v = 0; v < var_count; ++v) {
        char name[NC_MAX_NAME + 1] = {0};
        int ndims = 0;
        nc.check(nc_inq_varname(file, v, name), "read the variables");
        nc_inq_varndims(file, v, &ndims);
        Variable var;
        var.id = v;
        var.name = name;
        var.dims.resize(static_cast<size_t>(ndims));
        if (ndims > 0)
            nc_inq_vardimid(file, v, var.dims.data());
        if (ndims < 2)
            continue;
        std::string entry = name;
        for (int d : var.dims)
            if (dims[d].axis == Axis::Level && !dims[d].values.empty()) {
                const double f = pressure_to_hpa(text_attribute(file, dims[d].variable, "units"));
                entry += " at";
                for (double level : dims[d].values)
                    entry += " " + std::to_string(static_cast<long>(std::lround(level * f)));
                entry += " hPa";
            }
        contents.inventory.push_back(entry);
        var.quantity = quantity_of(file, v, name);
        if (var.quantity != Quantity::None)
            fields.push_back(var);
    }

    // The horizontal grid: 1-D longitude and latitude dimensions, or 2-D coordinates named by
    // the height variable's "coordinates" attribute.
    auto find_height = [&]() -> const Variable* {
        for (const Variable& v : fields)
            if (v.quantity == Quantity::Height || v.quantity == Quantity::Geopotential)
                return &v;
        return nullptr;
    };
    const Variable* height = find_height();
    if (height == nullptr)
        return contents;

    int x_dim = -1, y_dim = -1, level_dim = -1, time_dim = -1, member_dim = -1;
    for (int d : height->dims) {
        switch (dims[d].axis) {
            case Axis::X:
                x_dim = d;
                break;
            case Axis::Y:
                y_dim = d;
                break;
            case Axis::Level:
                level_dim = d;
                break;
            case Axis::Time:
                time_dim = d;
                break;
            case Axis::Member:
                member_dim = d;
                break;
            case Axis::None:
                break;
        }
    }
    auto grid = std::make_shared<SourceGrid>();
    std::vector<double> lat2, lon2;
    if (x_dim < 0 || y_dim < 0) {
        // A projection's grid: the last two dimensions, positions from 2-D coordinates.
        std::istringstream names(text_attribute(file, height->id, "coordinates"));
        std::string coordinate;
        int lat_var = -1, lon_var = -1;
        while (names >> coordinate) {
            int id = -1;
            if (nc_inq_varid(file, coordinate.c_str(), &id) != NC_NOERR)
                continue;
            const Axis a = axis_of(file, id, coordinate);
            if (a == Axis::X)
                lon_var = id;
            if (a == Axis::Y)
                lat_var = id;
        }
        if (lat_var < 0 || lon_var < 0 || height->dims.size() < 2)
            throw IngestError(path + ": the variable " + height->name +
                              " has no longitude and latitude coordinates");
        y_dim = height->dims[height->dims.size() - 2];
        x_dim = height->dims[height->dims.size() - 1];
        const size_t nx = dims[x_dim].length, ny = dims[y_dim].length;
        check_grid(path, height->name, nx, ny);
        const size_t n = ny * nx;
        lat2.resize(n);
        lon2.resize(n);
        size_t lat_n = 1, lon_n = 1;
        int nd = 0;
        std::vector<int> ids(NC_MAX_VAR_DIMS);
        nc_inq_varndims(file, lat_var, &nd);
        nc_inq_vardimid(file, lat_var, ids.data());
        for (int k = 0; k < nd; ++k) lat_n *= dims[ids[k]].length;
        nc_inq_varndims(file, lon_var, &nd);
        nc_inq_vardimid(file, lon_var, ids.data());
        for (int k = 0; k < nd; ++k) lon_n *= dims[ids[k]].length;
        if (lat_n != n || lon_n != n)
            throw IngestError(path + ": the longitude and latitude of " + height->name +
                              " do not match its grid");
        nc.check(nc_get_var_double(file, lat_var, lat2.data()), "read the latitudes");
        nc.check(nc_get_var_double(file, lon_var, lon2.data()), "read the longitudes");
        grid->kind = GridKind::Structured;
        grid->lat = lat2;
        grid->lon = lon2;
    } else {
        const std::vector<double>& lons = dims[x_dim].values;
        const std::vector<double>& lats = dims[y_dim].values;
        const size_t nx = lons.size(), ny = lats.size();
        if (nx < 2 || ny < 2)
            throw IngestError(path + ": the grid of " + height->name + " has fewer than 2 " +
                              "longitudes or latitudes");
        check_grid(path, height->name, nx, ny);
        auto uniform = [](const std::vector<double>& c) {
            const double step = c[1] - c[0];
            if (step == 0)
                return false;
            for (size_t k = 2; k < c.size(); ++k)
                if (std::fabs(c[k] - c[k - 1] - step) > 1e-6 * std::max(1.0, std::fabs(step)))
                    return false;
            return true;
        };
        if (!uniform(lons))
            throw IngestError(path + ": the longitudes of " + height->name +
                              " are not evenly spaced");
        grid->kind = uniform(lats) ? GridKind::RegularLatLon : GridKind::ReducedRows;
        grid->lat.resize(nx * ny);
        grid->lon.resize(nx * ny);
        for (size_t j = 0; j < ny; ++j)
            for (size_t i = 0; i < nx; ++i) {
                grid->lat[j * nx + i] = lats[j];
                grid->lon[j * nx + i] = lons[i];
            }
        if (grid->kind == GridKind::ReducedRows)
            for (size_t j = 0; j < ny; ++j) {
                grid->row_start.push_back(static_cast<int>(j * nx));
                grid->row_count.push_back(static_cast<int>(nx));
            }
    }
    grid->columns = static_cast<int>(dims[x_dim].length);
    grid->rows = static_cast<int>(dims[y_dim].length);
    grid->description =
        std::string(grid->kind == GridKind::Structured ? "projected" : "latitude/longitude") +
        " grid of " + std::to_string(grid->columns) + " x " + std::to_string(grid->rows) +
        " points";

    // The 500 hPa level.
    long level_index = -1;
    if (level_dim >= 0) {
        const double f = pressure_to_hpa(text_attribute(file, dims[level_dim].variable, "units"));
        for (size_t k = 0; k < dims[level_dim].values.size(); ++k)
            if (std::fabs(dims[level_dim].values[k] * (f > 0 ? f : 1.0) - 500.0) < 0.01)
                level_index = static_cast<long>(k);
        if (level_index < 0)
            return contents;
    }

    // Valid times.
    std::vector<ValidTime> times(1);
    if (time_dim >= 0) {
        double per_unit = 0, origin = 0;
        const std::string units = text_attribute(file, dims[time_dim].variable, "units");
        if (dims[time_dim].variable < 0 || !time_origin(units, per_unit, origin))
            throw IngestError(path + ": the time coordinate has units \"" + units +
                              "\", not \"<hours|days|minutes|seconds> since <date>\"");
        times.clear();
        for (double t : dims[time_dim].values) {
            const double hours = origin + t * per_unit;
            if (!(std::fabs(hours) < 1.0e8))  // about 11,000 years either side of 1970
                throw IngestError(path + ": a time of " + std::to_string(t) + " " + units +
                                  " lies outside any calendar INGEST names files by");
            const long long whole = static_cast<long long>(std::floor(hours + 1e-6));
            ValidTime v = valid_time_from_hours(whole);
            v.minute = static_cast<int>(std::lround((hours - static_cast<double>(whole)) * 60));
            times.push_back(v);
        }
    }
    const size_t members = member_dim >= 0 ? dims[member_dim].length : 1;

    auto read_field = [&](const Variable& var, size_t time, size_t member) {
        cage_step(channel, {0, true, "the variable " + var.name, CAGE_DECODE_SECONDS});
        std::vector<size_t> start(var.dims.size(), 0), count(var.dims.size(), 1);
        int x_at = -1, y_at = -1;
        for (size_t k = 0; k < var.dims.size(); ++k) {
            const int d = var.dims[k];
            if (d == x_dim) {
                count[k] = dims[d].length;
                x_at = static_cast<int>(k);
            } else if (d == y_dim) {
                count[k] = dims[d].length;
                y_at = static_cast<int>(k);
            } else if (d == level_dim) {
                start[k] = static_cast<size_t>(level_index);
            } else if (d == time_dim) {
                start[k] = time;
            } else if (d == member_dim) {
                start[k] = member;
            } else if (dims[d].length != 1) {
                throw IngestError(path + ": the variable " + var.name + " has the dimension " +
                                  dims[d].name + " that INGEST does not know");
            }
        }
        if (x_at < 0 || y_at < 0)
            throw IngestError(path + ": the variable " + var.name + " is not on the grid of " +
                              height->name);
        const size_t nx = dims[x_dim].length, ny = dims[y_dim].length;
        std::vector<double> raw(nx * ny);
        nc.check(nc_get_vara_double(file, var.id, start.data(), count.data(), raw.data()),
                 "read the variable " + var.name);
        const auto fill = number_attribute(file, var.id, "_FillValue");
        const auto missing = number_attribute(file, var.id, "missing_value");
        const double scale = number_attribute(file, var.id, "scale_factor").value_or(1.0);
        const double offset = number_attribute(file, var.id, "add_offset").value_or(0.0);
        SourceField field;
        field.grid = grid;
        field.values.resize(nx * ny);
        for (size_t j = 0; j < ny; ++j)
            for (size_t i = 0; i < nx; ++i) {
                const double r = x_at > y_at ? raw[j * nx + i] : raw[i * ny + j];
                const bool absent =
                    (fill && r == *fill) || (missing && r == *missing) || !std::isfinite(r);
                field.values[j * nx + i] = absent ? NAN : r * scale + offset;
            }
        return field;
    };

    const Variable* u = nullptr;
    const Variable* v = nullptr;
    bool grid_relative = false;
    for (const Variable& f : fields) {
        if (f.quantity == Quantity::EastWind || f.quantity == Quantity::XWind)
            u = &f;
        if (f.quantity == Quantity::NorthWind || f.quantity == Quantity::YWind)
            v = &f;
    }
    if (u != nullptr && v != nullptr)
        grid_relative = u->quantity == Quantity::XWind;
    else
        u = v = nullptr;
    const double height_factor =
        height->quantity == Quantity::Geopotential
            ? 1.0 / STANDARD_GRAVITY
            : height_units_factor(text_attribute(file, height->id, "units"));

    for (size_t t = 0; t < times.size(); ++t)
        for (size_t m = 0; m < members; ++m) {
            SourceAnalysis analysis;
            analysis.valid = times[t];
            analysis.member = member_dim >= 0 && !dims[member_dim].values.empty()
                                  ? static_cast<int>(std::lround(dims[member_dim].values[m]))
                                  : static_cast<int>(m);
            analysis.control = m == 0;
            analysis.height = read_field(*height, t, m);
            for (double& value : analysis.height.values) value *= height_factor;
            if (u != nullptr) {
                analysis.u = read_field(*u, t, m);
                analysis.v = read_field(*v, t, m);
                analysis.winds_grid_relative = grid_relative;
            }
            contents.analyses.push_back(std::move(analysis));
        }
    return contents;
}

}  // namespace

SourceContents read_netcdf_source(const std::string& path) {
    const CageOutcome outcome = run_caged([&](CageChannel& channel) {
        const SourceContents contents = read_in_child(path, channel);
        WireWriter writer{&channel, {}, {}};
        put_contents(writer, contents);
    });
    if (outcome.end == CageEnd::Refused)
        throw IngestError(outcome.text);
    if (outcome.end != CageEnd::Finished)
        throw IngestError(cage_failure(path, outcome, "netCDF"));
    WireReader reader{&outcome.data, 0, {}};
    try {
        SourceContents contents = take_contents(reader);
        contents.path = path;
        return contents;
    } catch (const IngestError& e) {
        throw IngestError(path + ": " + e.what());
    }
}
