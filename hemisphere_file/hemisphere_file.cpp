// Writing and reading the companion with the netCDF C library. The writer fills a temporary
// file of safe_output by name; the reader checks every name, unit and order of the layout
// before it trusts a count, and the record it makes by hemisphere_fault.
#include "hemisphere_file/hemisphere_file.h"

#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "model_grid/input_file.h"

namespace {

// Turns a HemisphereAnalysis into a netCDF file and such a file back into one. write_content and
// read_content hold the same layout, and the reader compares names and units exactly, so a change
// to one needs the matching change to the other. On the way out prepare_hemisphere_file checks the
// analysis, fills and closes a temporary file and leaves the commit to its caller; a failed
// library call travels there as NetcdfFailure and leaves as OutputFileError. On the way in a
// Reader borrows the open file's id, and its refuse turns what does not fit into an
// InputFileError.
constexpr double PRESSURE_HPA = 500;

// A failed netCDF call, with the library's own words for it.
struct NetcdfFailure {
    std::string cause;
};

void check(int status) {
    if (status != NC_NOERR)
        throw NetcdfFailure{nc_strerror(status)};
}

// The file's id, closed when it goes out of scope.
struct OpenFile {
    // -1 means nothing to close; prepare_hemisphere_file goes back to it before closing the file
    // itself.
    int id = -1;
    ~OpenFile() {
        if (id >= 0)
            nc_close(id);
    }
};

void put_text(int file, int variable, const char* name, std::string_view text) {
    check(nc_put_att_text(file, variable, name, text.size(), text.data()));
}

// Works only in define mode, before nc_enddef. An empty dimensions list makes a single-value
// variable, as for time and pressure.
int define(int file, const char* name, nc_type type, std::vector<int> dimensions,
           std::string_view standard_name, std::string_view units) {
    int variable = -1;
    check(nc_def_var(file, name, type, static_cast<int>(dimensions.size()), dimensions.data(),
                     &variable));
    put_text(file, variable, "standard_name", standard_name);
    put_text(file, variable, "units", units);
    return variable;
}

// The valid time sits in the units, while the value of time is written as 0: 15 January 2011 at 12
// gives "hours since 2011-01-15 12:00:00", which parse_time_units reads back.
std::string time_units(const HemisphereAnalysis& a) {
    char text[64];
    std::snprintf(text, sizeof text, "hours since %04d-%02d-%02d %02d:00:00", a.year, a.month,
                  a.day, a.hour);
    return text;
}

// nc_put_var_float takes no count and reads as many values as the variable has points, so values
// must hold rows x columns of them, latitude by latitude. Narrowing to float rounds: 5520.1 comes
// back as 5520.10009765625.
void put_field(int file, int variable, const std::vector<double>& values) {
    const std::vector<float> written(values.begin(), values.end());
    check(nc_put_var_float(file, variable, written.data()));
}

void write_content(int file, const HemisphereAnalysis& a, const HemisphereProvenance& p) {
    int lat_dim = -1, lon_dim = -1;
    check(nc_def_dim(file, "latitude", a.latitudes_deg.size(), &lat_dim));
    check(nc_def_dim(file, "longitude", a.longitudes_deg.size(), &lon_dim));
    const int latitude =
        define(file, "latitude", NC_DOUBLE, {lat_dim}, "latitude", "degrees_north");
    const int longitude =
        define(file, "longitude", NC_DOUBLE, {lon_dim}, "longitude", "degrees_east");
    const int time = define(file, "time", NC_DOUBLE, {}, "time", time_units(a));
    put_text(file, time, "calendar", "standard");
    const int pressure = define(file, "pressure", NC_DOUBLE, {}, "air_pressure", "hPa");
    put_text(file, pressure, "positive", "down");
    // Time and pressure are not dimensions of a field, so the coordinates attribute is what ties
    // them to it.
    const auto field = [&](const char* name, std::string_view standard_name,
                           std::string_view units) {
        const int variable = define(file, name, NC_FLOAT, {lat_dim, lon_dim}, standard_name, units);
        put_text(file, variable, "coordinates", "time pressure");
        return variable;
    };
    const int height = field("height", "geopotential_height", "m");
    // u_ms alone decides, and v_ms must then be filled too. Without winds neither variable is
    // defined, which the reader accepts, and the ids of -1 are not used.
    const bool winds = !a.u_ms.empty();
    const int u = winds ? field("u", "eastward_wind", "m s-1") : -1;
    const int v = winds ? field("v", "northward_wind", "m s-1") : -1;
    put_text(file, NC_GLOBAL, "Conventions", "CF-1.8");
    put_text(file, NC_GLOBAL, "title", "500 hPa analysis of the Northern Hemisphere");
    put_text(file, NC_GLOBAL, "source", p.source);
    put_text(file, NC_GLOBAL, "history", p.history);
    put_text(file, NC_GLOBAL, "grid", hemisphere_grid_kind(a));
    // Ends define mode: in this format values can be written only after it, so the dimensions,
    // variables and attributes come above.
    check(nc_enddef(file));

    check(nc_put_var_double(file, latitude, a.latitudes_deg.data()));
    check(nc_put_var_double(file, longitude, a.longitudes_deg.data()));
    const double zero = 0;
    check(nc_put_var_double(file, time, &zero));
    check(nc_put_var_double(file, pressure, &PRESSURE_HPA));
    put_field(file, height, a.height_m);
    if (winds) {
        put_field(file, u, a.u_ms);
        put_field(file, v, a.v_ms);
    }
}

// --- reading ---

struct Reader {
    std::string path;
    int id = -1;

    [[noreturn]] void refuse(const std::string& what) const {
        throw InputFileError(path + ": " + what);
    }

    // Nothing when the attribute is missing, not of character type or unreadable; an empty
    // attribute gives an empty text. Zero bytes at the end, which some writers count into the
    // length, are cut, so "m" stored as two bytes still equals "m".
    std::optional<std::string> text(int variable, const char* name) const {
        nc_type type = NC_NAT;
        size_t length = 0;
        if (nc_inq_att(id, variable, name, &type, &length) != NC_NOERR || type != NC_CHAR)
            return std::nullopt;
        std::string value(length, '\0');
        if (length > 0 && nc_get_att_text(id, variable, name, value.data()) != NC_NOERR)
            return std::nullopt;
        while (!value.empty() && value.back() == '\0') value.pop_back();
        return value;
    }

    std::string where(int variable) const {
        if (variable == NC_GLOBAL)
            return "the file";
        char name[NC_MAX_NAME + 1] = {};
        nc_inq_varname(id, variable, name);
        return std::string("the variable ") + name;
    }

    std::string required_text(int variable, const char* name) const {
        const auto value = text(variable, name);
        if (!value)
            refuse(where(variable) + " has no text attribute " + name);
        return *value;
    }

    void expect_text(int variable, const char* name, std::string_view wanted) const {
        const std::string value = required_text(variable, name);
        if (value != wanted)
            refuse(where(variable) + " has " + name + " \"" + value + "\", not \"" +
                   std::string(wanted) + "\"");
    }

    int variable(const char* name) const {
        int v = -1;
        if (nc_inq_varid(id, name, &v) != NC_NOERR)
            refuse(std::string("holds no variable ") + name);
        return v;
    }

    std::optional<int> optional_variable(const char* name) const {
        int v = -1;
        if (nc_inq_varid(id, name, &v) != NC_NOERR)
            return std::nullopt;
        return v;
    }

    // The variable's dimensions must be exactly these, in this order.
    void expect_dimensions(int v, std::vector<int> wanted, const char* described) const {
        int count = -1;
        check_call(nc_inq_varndims(id, v, &count));
        // nc_inq_vardimid fills an array without knowing its size, so the count is asked first.
        // The ids are compared in order: a field on (longitude, latitude) is refused.
        std::vector<int> dims(static_cast<size_t>(std::max(count, 0)));
        if (count > 0)
            check_call(nc_inq_vardimid(id, v, dims.data()));
        if (dims != wanted)
            refuse(where(v) + " is not on " + described);
    }

    void check_call(int status) const {
        if (status != NC_NOERR)
            refuse(nc_strerror(status));
    }

    // nc_get_var_double writes the whole variable and is not told count, so expect_dimensions must
    // have passed first; otherwise a larger variable would run past the end of out. Other numeric
    // types are converted to double.
    std::vector<double> values(int v, size_t count) const {
        std::vector<double> out(count);
        check_call(nc_get_var_double(id, v, out.data()));
        return out;
    }

    // An empty list of dimensions is wanted, so a variable on a dimension of length 1 is refused
    // too.
    double scalar(int v) const {
        expect_dimensions(v, {}, "no dimension (a single value)");
        return values(v, 1)[0];
    }

    // A field: its values, the fill value (given or the library's default) and a missing
    // value made NaN so that the check names them.
    std::vector<double> field(int v, int lat_dim, int lon_dim, size_t points,
                              const char* standard_name, const char* units) const {
        expect_dimensions(v, {lat_dim, lon_dim}, "the dimensions (latitude, longitude)");
        expect_text(v, "standard_name", standard_name);
        expect_text(v, "units", units);
        std::vector<double> out = values(v, points);
        // The stored type is not checked, so both default fill values count, and points left
        // unwritten in a float or a double field are found.
        std::vector<double> missing = {double(NC_FILL_FLOAT), double(NC_FILL_DOUBLE)};
        for (const char* name : {"_FillValue", "missing_value"}) {
            double value = 0;
            size_t length = 0;
            // Only a single-value attribute is read: value has room for one number, and
            // nc_get_att_double would write as many as the attribute holds.
            if (nc_inq_attlen(id, v, name, &length) == NC_NOERR && length == 1 &&
                nc_get_att_double(id, v, name, &value) == NC_NOERR)
                missing.push_back(value);
        }
        size_t filled = 0;
        for (const double value : out)
            filled += std::find(missing.begin(), missing.end(), value) != missing.end() ? 1 : 0;
        if (filled > 0)
            refuse(where(v) + " holds the fill value at " + std::to_string(filled) +
                   (filled == 1 ? " point" : " points"));
        return out;
    }

    size_t dimension(const char* name, int& dim) const {
        if (nc_inq_dimid(id, name, &dim) != NC_NOERR)
            refuse(std::string("has no dimension ") + name);
        size_t length = 0;
        check_call(nc_inq_dimlen(id, dim, &length));
        return length;
    }
};

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// "hours since 2011-01-15 12:00:00" (the seconds and minutes may be left out, the time too).
bool parse_time_units(const std::string& units, HemisphereAnalysis& a) {
    // tail catches text after the seconds: "12:00:00 UTC" makes seven conversions and is refused.
    // The fields go straight into a, even when the result is false, and their ranges are not
    // checked here.
    int minute = 0, second = 0;
    char tail = 0;
    const int n = std::sscanf(units.c_str(), "hours since %d-%d-%d %d:%d:%d%c", &a.year, &a.month,
                              &a.day, &a.hour, &minute, &second, &tail);
    if (n == 3) {
        a.hour = 0;
        return true;
    }
    // Parts left out keep their 0, so "12" and "12:00" pass as 12 o'clock; "12:30" is refused
    // because the analysis holds whole hours.
    return (n == 4 || n == 5 || n == 6) && minute == 0 && second == 0;
}

HemisphereAnalysis read_content(const Reader& r) {
    const std::string conventions = r.required_text(NC_GLOBAL, "Conventions");
    if (conventions.rfind("CF-", 0) != 0)
        r.refuse("its Conventions are \"" + conventions + "\", not CF");
    const std::string grid = r.required_text(NC_GLOBAL, "grid");
    if (grid != "regular" && grid != "gaussian")
        r.refuse("its grid attribute is \"" + grid + "\", not \"regular\" or \"gaussian\"");

    int lat_dim = -1, lon_dim = -1;
    const size_t rows = r.dimension("latitude", lat_dim);
    const size_t columns = r.dimension("longitude", lon_dim);
    if (rows < 2 || columns < 2)
        r.refuse("its grid of " + std::to_string(rows) + " latitudes and " +
                 std::to_string(columns) + " longitudes has fewer than 2 of either");
    // Dividing the limit instead of multiplying the sizes keeps huge lengths from overflowing.
    // With a limit of 100 and 30 columns, 100 / 30 is 3: 3 rows pass (90 points), 4 are refused
    // (120). The check above has ruled out a division by zero.
    if (rows > MAX_HEMISPHERE_POINTS / columns)
        r.refuse("its grid of " + std::to_string(rows) + " x " + std::to_string(columns) +
                 " points is larger than the " + std::to_string(MAX_HEMISPHERE_POINTS) +
                 " INGEST reads");
    const size_t points = rows * columns;

    HemisphereAnalysis a;
    const int latitude = r.variable("latitude");
    r.expect_dimensions(latitude, {lat_dim}, "the dimension latitude");
    r.expect_text(latitude, "standard_name", "latitude");
    r.expect_text(latitude, "units", "degrees_north");
    a.latitudes_deg = r.values(latitude, rows);
    const int longitude = r.variable("longitude");
    r.expect_dimensions(longitude, {lon_dim}, "the dimension longitude");
    r.expect_text(longitude, "standard_name", "longitude");
    r.expect_text(longitude, "units", "degrees_east");
    a.longitudes_deg = r.values(longitude, columns);

    const int time = r.variable("time");
    r.expect_text(time, "standard_name", "time");
    const std::string units = r.required_text(time, "units");
    if (!parse_time_units(units, a))
        r.refuse("the variable time has units \"" + units +
                 "\", not \"hours since YYYY-MM-DD HH:00:00\"");
    const std::string calendar = r.required_text(time, "calendar");
    // standard and gregorian are two names of one calendar in the CF conventions, and
    // proleptic_gregorian gives the same dates from 15 October 1582 on.
    if (calendar != "standard" && calendar != "gregorian" && calendar != "proleptic_gregorian")
        r.refuse("the variable time has the calendar \"" + calendar + "\", not \"standard\"");
    const double hours = r.scalar(time);
    // No date arithmetic is done: 12 hours since 00:00 is refused, not turned into noon.
    if (hours != 0)
        r.refuse("the variable time is " + number_text(hours) +
                 " hours since its units' date, not 0 (the valid time)");

    const int pressure = r.variable("pressure");
    r.expect_text(pressure, "standard_name", "air_pressure");
    r.expect_text(pressure, "units", "hPa");
    const double level = r.scalar(pressure);
    if (level != PRESSURE_HPA)
        r.refuse("the variable pressure is " + number_text(level) + " hPa, not 500");

    a.height_m =
        r.field(r.variable("height"), lat_dim, lon_dim, points, "geopotential_height", "m");
    const auto u = r.optional_variable("u");
    const auto v = r.optional_variable("v");
    // With neither, u_ms and v_ms stay empty, the form write_content takes as no winds.
    if (u.has_value() != v.has_value())
        r.refuse(std::string("holds the variable ") + (u ? "u" : "v") + " without " +
                 (u ? "v" : "u"));
    if (u) {
        a.u_ms = r.field(*u, lat_dim, lon_dim, points, "eastward_wind", "m s-1");
        a.v_ms = r.field(*v, lat_dim, lon_dim, points, "northward_wind", "m s-1");
    }
    if (const auto fault = hemisphere_fault(a))
        r.refuse(*fault);
    // grid is one of two words by now, so a mismatch means the latitudes are of the other kind,
    // which is what the message says.
    if (grid != hemisphere_grid_kind(a))
        r.refuse("its grid attribute says \"" + grid + "\" but its latitudes are " +
                 (grid == "regular" ? "not evenly spaced from 90 N to the equator"
                                    : "evenly spaced from 90 N to the equator"));
    return a;
}

}  // namespace

SafeOutput prepare_hemisphere_file(const std::string& path, const HemisphereAnalysis& analysis,
                                   const HemisphereProvenance& provenance) {
    // A bad analysis here is the calling code's mistake, so it is an invalid_argument, thrown
    // before a temporary file is opened.
    if (const auto fault = hemisphere_fault(analysis))
        throw std::invalid_argument("a hemispheric companion to write: " + *fault);
    SafeOutput output = open_safe_output(path);
    write_safe_output_by_name(output);
    OpenFile file;
    try {
        check(nc_create(output.temporary.c_str(), NC_CLOBBER | NC_64BIT_OFFSET, &file.id));
        write_content(file.id, analysis, provenance);
        const int id = file.id;
        // Cleared first, so that the destructor does not close the id a second time when nc_close
        // fails. The status is checked because buffered data may be written only at the close,
        // where a full disk would show.
        file.id = -1;
        check(nc_close(id));
    } catch (const NetcdfFailure& failure) {
        discard_safe_output(output);
        throw OutputFileError("cannot write the output file", path, failure.cause, 0);
    }
    return output;
}

void write_hemisphere_file(const std::string& path, const HemisphereAnalysis& analysis,
                           const HemisphereProvenance& provenance) {
    SafeOutput output = prepare_hemisphere_file(path, analysis, provenance);
    commit_safe_output(output);
}

HemisphereAnalysis read_hemisphere_file(const std::string& path) {
    // A FIFO or a device would hold the library up or be read without end.
    std::error_code error;
    // The error_code form does not throw. A path that does not exist passes on to nc_open, whose
    // message names the reason; a folder is refused here.
    const auto status_of = std::filesystem::status(path, error);
    if (std::filesystem::exists(status_of) && !std::filesystem::is_regular_file(status_of))
        throw InputFileError(path + ": is not a regular file");
    OpenFile file;
    const int status = nc_open(path.c_str(), NC_NOWRITE, &file.id);
    if (status != NC_NOERR) {
        // No file is open after a failed nc_open, so the destructor must find nothing to close.
        file.id = -1;
        throw InputFileError(path + ": " + nc_strerror(status));
    }
    // file outlives the Reader, and its destructor closes the id whether read_content returns or
    // throws.
    return read_content(Reader{path, file.id});
}
