// Reading 500 hPa heights and winds from netCDF files that follow the CF conventions
// (netcdf_conventions.h says how coordinates and fields are recognised).
//
// Packed values are unpacked with scale_factor and add_offset; _FillValue and missing_value
// mark missing points. Longitude and latitude may be one-dimensional coordinates of a
// latitude/longitude grid or two-dimensional coordinates (the "coordinates" attribute) of a
// projection's grid; a projection's grid with neither has its points placed by its grid
// mapping from their x and y (map_projection.h).
//
// The file is read in steps, one function each, in the order read_netcdf_source at the end
// takes them: the dimensions with their coordinates, the variables (the inventory and the
// fields INGEST knows), the height and what each of its dimensions is, the horizontal grid,
// the 500 hPa level, the valid times, and then the fields of every time and member.
//
// The library trusts the lengths in a file's header (a damaged classic header has it ask for
// gigabytes) and is run in a child process (decode_cage.h): the file is opened and read there
// and its fields handed back.
#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ingest/decode_cage.h"
#include "ingest/ingest_error.h"
#include "ingest/netcdf_conventions.h"
#include "ingest/source_analysis.h"
#include "ingest/source_wire.h"

namespace {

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

struct NcFile {
    int id = -1;
    std::string path;
    NcFile() = default;
    NcFile(const NcFile&) = delete;
    NcFile& operator=(const NcFile&) = delete;
    ~NcFile() {
        if (id >= 0)
            nc_close(id);
    }
    void check(int status, const std::string& what) const {
        if (status != NC_NOERR)
            throw IngestError(path + ": netCDF cannot " + what + ": " + nc_strerror(status));
    }
};

struct Dimension {
    std::string name;
    size_t length = 0;
    Axis axis = Axis::None;
    int variable = -1;  // its coordinate variable
    // Coordinate values in the file's own units; empty when the dimension has no one-dimensional
    // variable of its name.
    std::vector<double> values;
};

struct Variable {
    int id = -1;
    std::string name;
    Quantity quantity = Quantity::None;
    // Dimension ids in storage order, the last varying fastest; read_field depends on this order.
    std::vector<int> dims;
};

// Which dimensions of the height are the grid's columns and rows, the level, the time and the
// ensemble member (-1: none), and the index of 500 hPa along the level.
// A projection's x and y are kept apart from longitude and latitude: they become the grid's
// columns and rows, placed by 2-D coordinates or the grid mapping.
struct FieldAxes {
    int x = -1, y = -1, level = -1, time = -1, member = -1;
    int projection_x = -1, projection_y = -1;
    long level_index = -1;
};

struct ContentCounts {
    int dimensions = 0, variables = 0;
};

ContentCounts count_contents(const NcFile& nc) {
    ContentCounts counts;
    nc.check(nc_inq_ndims(nc.id, &counts.dimensions), "read the dimensions");
    nc.check(nc_inq_nvars(nc.id, &counts.variables), "read the variables");
    return counts;
}

// Whether a variable is one-dimensional along a dimension of `length` points, as a coordinate
// variable is. One of a dimension's name along a longer or shorter dimension is none: its
// values would not fill the dimension's, or would not fit in them.
bool is_coordinate_of(int file, int var, size_t length) {
    int ndims = 0;
    nc_inq_varndims(file, var, &ndims);
    if (ndims != 1)
        return false;
    int along = -1;
    size_t along_length = 0;
    return nc_inq_vardimid(file, var, &along) == NC_NOERR &&
           nc_inq_dimlen(file, along, &along_length) == NC_NOERR && along_length == length;
}

// A dimension with the axis and values of its coordinate variable, the variable of its name.
Dimension read_dimension(const NcFile& nc, int d) {
    Dimension dim;
    char name[NC_MAX_NAME + 1] = {0};
    nc.check(nc_inq_dim(nc.id, d, name, &dim.length), "read the dimensions");
    dim.name = name;
    int var = -1;
    if (nc_inq_varid(nc.id, name, &var) != NC_NOERR) {
        if (is_member_dimension_name(name))
            dim.axis = Axis::Member;
        return dim;
    }
    if (is_coordinate_of(nc.id, var, dim.length)) {
        dim.variable = var;
        dim.axis = axis_of(nc.id, var, name);
        check_count(nc.path, std::string("the coordinate ") + name, dim.length);
        dim.values.resize(dim.length);
        nc.check(nc_get_var_double(nc.id, var, dim.values.data()),
                 std::string("read the coordinate ") + name);
    }
    return dim;
}

std::vector<Dimension> read_dimensions(const NcFile& nc, int count) {
    std::vector<Dimension> dims;
    for (int d = 0; d < count; ++d) dims.push_back(read_dimension(nc, d));
    return dims;
}

Variable read_variable(const NcFile& nc, int v) {
    Variable var;
    char name[NC_MAX_NAME + 1] = {0};
    int ndims = 0;
    nc.check(nc_inq_varname(nc.id, v, name), "read the variables");
    nc_inq_varndims(nc.id, v, &ndims);
    var.id = v;
    var.name = name;
    var.dims.resize(static_cast<size_t>(ndims));
    if (ndims > 0)
        nc_inq_vardimid(nc.id, v, var.dims.data());
    return var;
}

// "z at 850 500 250 hPa": a field and the pressure levels it is given at.
std::string inventory_entry(int file, const Variable& var, const std::vector<Dimension>& dims) {
    std::string entry = var.name;
    for (int d : var.dims)
        if (dims[d].axis == Axis::Level && !dims[d].values.empty()) {
            const double f = pressure_to_hpa(text_attribute(file, dims[d].variable, "units"));
            entry += " at";
            for (double level : dims[d].values)
                entry += " " + std::to_string(static_cast<long>(std::lround(level * f)));
            entry += " hPa";
        }
    return entry;
}

// Every variable of two dimensions or more goes into the inventory; those of a quantity
// INGEST knows are returned.
std::vector<Variable> read_fields(const NcFile& nc, int count, const std::vector<Dimension>& dims,
                                  std::vector<std::string>& inventory) {
    std::vector<Variable> fields;
    for (int v = 0; v < count; ++v) {
        Variable var = read_variable(nc, v);
        if (var.dims.size() < 2)
            continue;
        inventory.push_back(inventory_entry(nc.id, var, dims));
        var.quantity = quantity_of(nc.id, v, var.name);
        if (var.quantity != Quantity::None)
            fields.push_back(var);
    }
    return fields;
}

// The dimension of a variable that is a pressure level; -1 without one.
int level_dimension(const Variable& var, const std::vector<Dimension>& dims) {
    for (int d : var.dims)
        if (dims[d].axis == Axis::Level)
            return d;
    return -1;
}

// The index of 500 hPa along the level dimension (the last such, should there be two); -1
// without a level dimension; nothing when the levels do not include 500 hPa.
std::optional<long> level_500_hpa(int file, const std::vector<Dimension>& dims, int level) {
    if (level < 0)
        return -1;
    const double f = pressure_to_hpa(text_attribute(file, dims[level].variable, "units"));
    long index = -1;
    for (size_t k = 0; k < dims[level].values.size(); ++k)
        if (std::fabs(dims[level].values[k] * (f > 0 ? f : 1.0) - 500.0) < 0.01)
            index = static_cast<long>(k);
    if (index < 0)
        return std::nullopt;
    return index;
}

// The height: the first whose pressure levels include 500 hPa; when heights are given on
// pressure levels but none at 500 hPa, none (the file has no 500 hPa height); else the first
// (a file of one level). A file converted from GRIB holds many (orography, the heights of the
// freezing level and of cloud tops, the isobaric heights).
const Variable* find_height(int file, const std::vector<Variable>& fields,
                            const std::vector<Dimension>& dims) {
    const Variable* first = nullptr;
    bool on_levels = false;
    for (const Variable& v : fields) {
        if (v.quantity != Quantity::Height && v.quantity != Quantity::Geopotential)
            continue;
        const int level = level_dimension(v, dims);
        if (level >= 0 && level_500_hpa(file, dims, level))
            return &v;
        on_levels = on_levels || level >= 0;
        if (first == nullptr)
            first = &v;
    }
    return on_levels ? nullptr : first;
}

FieldAxes axes_of_height(const Variable& height, const std::vector<Dimension>& dims) {
    FieldAxes axes;
    for (int d : height.dims) {
        switch (dims[d].axis) {
            case Axis::X:
                axes.x = d;
                break;
            case Axis::Y:
                axes.y = d;
                break;
            case Axis::ProjectionX:
                axes.projection_x = d;
                break;
            case Axis::ProjectionY:
                axes.projection_y = d;
                break;
            case Axis::Level:
                axes.level = d;
                break;
            case Axis::Time:
                axes.time = d;
                break;
            case Axis::Member:
                axes.member = d;
                break;
            case Axis::None:
                break;
        }
    }
    return axes;
}

struct PositionVariables {
    int lat = -1, lon = -1;
};

// The latitude and longitude among the variables the height's "coordinates" attribute names.
PositionVariables find_positions(int file, const Variable& height) {
    PositionVariables found;
    std::istringstream names(text_attribute(file, height.id, "coordinates"));
    std::string coordinate;
    while (names >> coordinate) {
        int id = -1;
        if (nc_inq_varid(file, coordinate.c_str(), &id) != NC_NOERR)
            continue;
        const Axis a = axis_of(file, id, coordinate);
        if (a == Axis::X)
            found.lon = id;
        if (a == Axis::Y)
            found.lat = id;
    }
    return found;
}

size_t point_count(int file, int var, const std::vector<Dimension>& dims) {
    size_t points = 1;
    int nd = 0;
    std::vector<int> ids(NC_MAX_VAR_DIMS);
    nc_inq_varndims(file, var, &nd);
    nc_inq_vardimid(file, var, ids.data());
    for (int k = 0; k < nd; ++k) points *= dims[ids[k]].length;
    return points;
}

// Each point's position from the projection coordinates x and y (metres or kilometres) and the
// grid mapping of the height.
void place_by_grid_mapping(const NcFile& nc, const std::vector<Dimension>& dims,
                           const Variable& height, const FieldAxes& axes, SourceGrid& grid) {
    const Dimension& x = dims[axes.x];
    const Dimension& y = dims[axes.y];
    const double x_factor = length_to_metres(text_attribute(nc.id, x.variable, "units"));
    const double y_factor = length_to_metres(text_attribute(nc.id, y.variable, "units"));
    std::string why_not;
    const std::optional<MapProjection> projection = grid_mapping_of(nc.id, height.id, why_not);
    if (x_factor == 0 || y_factor == 0)
        why_not = "its x and y are not in metres or kilometres";
    if (!projection || x_factor == 0 || y_factor == 0)
        throw IngestError(nc.path + ": the variable " + height.name + " is on a projection's " +
                          "grid of x and y with no 2-D latitude and longitude (coordinates) " +
                          "and no grid mapping INGEST can use: " + why_not);
    grid.lat.resize(x.length * y.length);
    grid.lon.resize(x.length * y.length);
    for (size_t j = 0; j < y.length; ++j)
        for (size_t i = 0; i < x.length; ++i) {
            const ProjectedPosition p =
                projected_to_lat_lon(*projection, x.values[i] * x_factor, y.values[j] * y_factor);
            grid.lat[j * x.length + i] = p.lat;
            grid.lon[j * x.length + i] = p.lon;
        }
    grid.description = projection->kind == ProjectionKind::LambertConformal
                           ? "lambert_conformal_conic"
                           : "polar_stereographic";
}

// A projection's grid: its x and y, or else the height's last two dimensions; each point's
// position from the two-dimensional coordinates its "coordinates" attribute names, or else
// from its grid mapping.
std::shared_ptr<SourceGrid> read_projected_grid(const NcFile& nc,
                                                const std::vector<Dimension>& dims,
                                                const Variable& height, FieldAxes& axes) {
    const PositionVariables positions = find_positions(nc.id, height);
    const bool by_coordinates = positions.lat >= 0 && positions.lon >= 0;
    const bool projection_axes = axes.projection_x >= 0 && axes.projection_y >= 0;
    if ((!by_coordinates && !projection_axes) || height.dims.size() < 2)
        throw IngestError(nc.path + ": the variable " + height.name +
                          " has no longitude and latitude coordinates");
    axes.y = projection_axes ? axes.projection_y : height.dims[height.dims.size() - 2];
    axes.x = projection_axes ? axes.projection_x : height.dims[height.dims.size() - 1];
    const size_t nx = dims[axes.x].length, ny = dims[axes.y].length;
    check_grid(nc.path, height.name, nx, ny);
    if (!by_coordinates) {
        auto grid = std::make_shared<SourceGrid>();
        grid->kind = GridKind::Structured;
        place_by_grid_mapping(nc, dims, height, axes, *grid);
        return grid;
    }
    const size_t n = ny * nx;
    if (point_count(nc.id, positions.lat, dims) != n ||
        point_count(nc.id, positions.lon, dims) != n)
        throw IngestError(nc.path + ": the longitude and latitude of " + height.name +
                          " do not match its grid");
    auto grid = std::make_shared<SourceGrid>();
    grid->kind = GridKind::Structured;
    grid->lat.resize(n);
    grid->lon.resize(n);
    nc.check(nc_get_var_double(nc.id, positions.lat, grid->lat.data()), "read the latitudes");
    nc.check(nc_get_var_double(nc.id, positions.lon, grid->lon.data()), "read the longitudes");
    return grid;
}

bool evenly_spaced(const std::vector<double>& c) {
    const double step = c[1] - c[0];
    if (step == 0)
        return false;
    for (size_t k = 2; k < c.size(); ++k)
        if (std::fabs(c[k] - c[k - 1] - step) > 1e-6 * std::max(1.0, std::fabs(step)))
            return false;
    return true;
}

// A latitude/longitude grid from the one-dimensional coordinates: regular, or rows of
// latitudes unevenly spaced (a Gaussian grid).
std::shared_ptr<SourceGrid> lat_lon_grid(const std::string& path,
                                         const std::vector<Dimension>& dims, const Variable& height,
                                         const FieldAxes& axes) {
    const std::vector<double>& lons = dims[axes.x].values;
    const std::vector<double>& lats = dims[axes.y].values;
    const size_t nx = lons.size(), ny = lats.size();
    if (nx < 2 || ny < 2)
        throw IngestError(path + ": the grid of " + height.name + " has fewer than 2 " +
                          "longitudes or latitudes");
    check_grid(path, height.name, nx, ny);
    if (!evenly_spaced(lons))
        throw IngestError(path + ": the longitudes of " + height.name + " are not evenly spaced");
    auto grid = std::make_shared<SourceGrid>();
    grid->kind = evenly_spaced(lats) ? GridKind::RegularLatLon : GridKind::ReducedRows;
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
    return grid;
}

// The horizontal grid: one-dimensional longitude and latitude dimensions, or else a
// projection's grid. Sets the axes of the columns and rows for the latter.
std::shared_ptr<SourceGrid> read_grid(const NcFile& nc, const std::vector<Dimension>& dims,
                                      const Variable& height, FieldAxes& axes) {
    auto grid = axes.x < 0 || axes.y < 0 ? read_projected_grid(nc, dims, height, axes)
                                         : lat_lon_grid(nc.path, dims, height, axes);
    grid->columns = static_cast<int>(dims[axes.x].length);
    grid->rows = static_cast<int>(dims[axes.y].length);
    // A grid placed by its grid mapping is named by it: "lambert_conformal_conic grid of ...".
    const std::string kind = !grid->description.empty()           ? grid->description
                             : grid->kind == GridKind::Structured ? "projected"
                                                                  : "latitude/longitude";
    grid->description = kind + " grid of " + std::to_string(grid->columns) + " x " +
                        std::to_string(grid->rows) + " points";
    return grid;
}

// The valid times along the time dimension; without one, a single time the file does not say.
std::vector<ValidTime> read_valid_times(const std::string& path, int file,
                                        const std::vector<Dimension>& dims, int time) {
    if (time < 0)
        return std::vector<ValidTime>(1);
    double per_unit = 0, origin = 0;
    const std::string units = text_attribute(file, dims[time].variable, "units");
    if (dims[time].variable < 0 || !time_origin(units, per_unit, origin))
        throw IngestError(path + ": the time coordinate has units \"" + units +
                          "\", not \"<hours|days|minutes|seconds> since <date>\"");
    std::vector<ValidTime> times;
    for (double t : dims[time].values) {
        const double hours = origin + t * per_unit;
        if (!(std::fabs(hours) < 1.0e8))  // about 11,000 years either side of 1970
            throw IngestError(path + ": a time of " + std::to_string(t) + " " + units +
                              " lies outside any calendar INGEST names files by");
        const long long whole = static_cast<long long>(std::floor(hours + 1e-6));
        ValidTime v = valid_time_from_hours(whole);
        v.minute = static_cast<int>(std::lround((hours - static_cast<double>(whole)) * 60));
        times.push_back(v);
    }
    return times;
}

struct Winds {
    const Variable* u = nullptr;  // both or neither
    const Variable* v = nullptr;
    bool grid_relative = false;
};

// The wind components on the height's pressure levels (or, like it, on none), the last of each
// kind; none unless both are there. Winds on other levels (10 m, a layer) are not the 500 hPa
// wind even where their level dimension has one value.
Winds find_winds(const std::vector<Variable>& fields, const std::vector<Dimension>& dims,
                 const Variable& height) {
    Winds winds;
    const int level = level_dimension(height, dims);
    for (const Variable& f : fields) {
        if (level_dimension(f, dims) != level)
            continue;
        if (f.quantity == Quantity::EastWind || f.quantity == Quantity::XWind)
            winds.u = &f;
        if (f.quantity == Quantity::NorthWind || f.quantity == Quantity::YWind)
            winds.v = &f;
    }
    if (winds.u != nullptr && winds.v != nullptr)
        winds.grid_relative = winds.u->quantity == Quantity::XWind;
    else
        winds.u = winds.v = nullptr;
    return winds;
}

// Metres of height per stored value (before unpacking is undone: that comes first).
double height_factor(int file, const Variable& height) {
    return height.quantity == Quantity::Geopotential
               ? 1.0 / STANDARD_GRAVITY
               : height_units_factor(text_attribute(file, height.id, "units"));
}

// What read_field needs to know of the file beside the variable it reads.
struct FieldReading {
    const NcFile& nc;
    const std::vector<Dimension>& dims;
    const FieldAxes& axes;
    std::shared_ptr<const SourceGrid> grid;
    const Variable& height;
    CageChannel& channel;  // where each variable's reading is announced
};

// The part of a variable that is one time and member at 500 hPa: where it starts and how far
// it runs along each dimension, and where among them the columns and rows are.
struct Slab {
    std::vector<size_t> start, count;
    int x_at = -1, y_at = -1;
};

Slab slab_of(const FieldReading& r, const Variable& var, size_t time, size_t member) {
    Slab slab;
    slab.start.assign(var.dims.size(), 0);
    slab.count.assign(var.dims.size(), 1);
    bool twice = false;  // the columns or rows a second time: that is no field of the grid
    for (size_t k = 0; k < var.dims.size(); ++k) {
        const int d = var.dims[k];
        if (d == r.axes.x) {
            slab.count[k] = r.dims[d].length;
            twice = twice || slab.x_at >= 0;
            slab.x_at = static_cast<int>(k);
        } else if (d == r.axes.y) {
            slab.count[k] = r.dims[d].length;
            twice = twice || slab.y_at >= 0;
            slab.y_at = static_cast<int>(k);
        } else if (d == r.axes.level) {
            slab.start[k] = static_cast<size_t>(r.axes.level_index);
        } else if (d == r.axes.time) {
            slab.start[k] = time;
        } else if (d == r.axes.member) {
            slab.start[k] = member;
        } else if (r.dims[d].length != 1) {
            throw IngestError(r.nc.path + ": the variable " + var.name + " has the dimension " +
                              r.dims[d].name + " that INGEST does not know");
        }
    }
    if (slab.x_at < 0 || slab.y_at < 0 || twice)
        throw IngestError(r.nc.path + ": the variable " + var.name + " is not on the grid of " +
                          r.height.name);
    return slab;
}

// One time and member of a field at 500 hPa, unpacked, missing points NaN.
SourceField read_field(const FieldReading& r, const Variable& var, size_t time, size_t member) {
    cage_step(r.channel, {0, true, "the variable " + var.name, CAGE_DECODE_SECONDS});
    const Slab slab = slab_of(r, var, time, member);
    const size_t nx = r.dims[r.axes.x].length, ny = r.dims[r.axes.y].length;
    std::vector<double> raw(nx * ny);
    r.nc.check(
        nc_get_vara_double(r.nc.id, var.id, slab.start.data(), slab.count.data(), raw.data()),
        "read the variable " + var.name);
    const int file = r.nc.id;
    const auto fill = number_attribute(file, var.id, "_FillValue");
    const auto missing = number_attribute(file, var.id, "missing_value");
    const double scale = number_attribute(file, var.id, "scale_factor").value_or(1.0);
    const double offset = number_attribute(file, var.id, "add_offset").value_or(0.0);
    SourceField field;
    field.grid = r.grid;
    field.values.resize(nx * ny);
    for (size_t j = 0; j < ny; ++j)
        for (size_t i = 0; i < nx; ++i) {
            const double v = slab.x_at > slab.y_at ? raw[j * nx + i] : raw[i * ny + j];
            const bool absent =
                (fill && v == *fill) || (missing && v == *missing) || !std::isfinite(v);
            field.values[j * nx + i] = absent ? NAN : v * scale + offset;
        }
    return field;
}

// The number of the m-th member: its coordinate's value, else m itself.
int member_number(const std::vector<Dimension>& dims, int member_dim, size_t m) {
    return member_dim >= 0 && !dims[member_dim].values.empty()
               ? static_cast<int>(std::lround(dims[member_dim].values[m]))
               : static_cast<int>(m);
}

// The whole file, read in the cage's child.
SourceContents read_in_child(const std::string& path, CageChannel& channel) {
    cage_step(channel, {0, false, "the file", CAGE_DECODE_SECONDS});
    NcFile nc;
    nc.path = path;
    nc.check(nc_open(path.c_str(), NC_NOWRITE, &nc.id), "open the file");
    const ContentCounts counts = count_contents(nc);
    const std::vector<Dimension> dims = read_dimensions(nc, counts.dimensions);

    SourceContents contents;
    contents.path = path;
    const std::vector<Variable> fields =
        read_fields(nc, counts.variables, dims, contents.inventory);
    const Variable* height = find_height(nc.id, fields, dims);
    if (height == nullptr)
        return contents;

    FieldAxes axes = axes_of_height(*height, dims);
    const std::shared_ptr<const SourceGrid> grid = read_grid(nc, dims, *height, axes);
    const std::optional<long> level = level_500_hpa(nc.id, dims, axes.level);
    if (!level)
        return contents;
    axes.level_index = *level;
    const std::vector<ValidTime> times = read_valid_times(path, nc.id, dims, axes.time);
    const size_t members = axes.member >= 0 ? dims[axes.member].length : 1;
    const Winds winds = find_winds(fields, dims, *height);
    const double factor = height_factor(nc.id, *height);

    const FieldReading reading{nc, dims, axes, grid, *height, channel};
    for (size_t t = 0; t < times.size(); ++t)
        for (size_t m = 0; m < members; ++m) {
            SourceAnalysis analysis;
            analysis.valid = times[t];
            analysis.member = member_number(dims, axes.member, m);
            analysis.control = m == 0;
            analysis.height = read_field(reading, *height, t, m);
            for (double& value : analysis.height.values) value *= factor;
            if (winds.u != nullptr) {
                analysis.u = read_field(reading, *winds.u, t, m);
                analysis.v = read_field(reading, *winds.v, t, m);
                analysis.winds_grid_relative = winds.grid_relative;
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
