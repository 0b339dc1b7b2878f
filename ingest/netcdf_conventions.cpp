// The CF conventions as INGEST reads them (netcdf_conventions.h).
#include "ingest/netcdf_conventions.h"

#include <netcdf.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <vector>

#include "ingest/source_analysis.h"

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // can hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// A missing attribute, one not stored as characters and a failed read all give the empty string,
// so callers cannot tell them apart and treat each as absent.
std::string text_attribute(int file, int var, const char* name) {
    size_t length = 0;
    nc_type type = 0;
    if (nc_inq_att(file, var, name, &type, &length) != NC_NOERR || type != NC_CHAR)
        return "";
    // The buffer is exactly as long as the stored attribute, which netCDF does not promise to
    // terminate. Trailing NULs and blanks then come off, because the callers compare whole strings
    // and "Pa" with a NUL behind it would not match.
    std::string value(length, '\0');
    if (nc_get_att_text(file, var, name, value.data()) != NC_NOERR)
        return "";
    while (!value.empty() && (value.back() == '\0' || value.back() == ' ')) value.pop_back();
    return value;
}

// Gives the first value of a numeric attribute, whatever its stored type. Text is refused even
// when it spells a number.
std::optional<double> number_attribute(int file, int var, const char* name) {
    size_t length = 0;
    if (nc_inq_attlen(file, var, name, &length) != NC_NOERR || length < 1)
        return std::nullopt;
    nc_type type = 0;
    nc_inq_atttype(file, var, name, &type);
    if (type == NC_CHAR)
        return std::nullopt;
    // The library writes every element of the attribute, so the buffer needs the full length
    // although only the first value is returned.
    std::vector<double> values(length);
    if (nc_get_att_double(file, var, name, values.data()) != NC_NOERR)
        return std::nullopt;
    return values[0];
}

// The factor that turns a value in these units into hPa, so 50000 Pa becomes 500. Zero means the
// units are no known pressure, and axis_of uses that as its test.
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

bool is_member_dimension_name(const std::string& name) {
    const std::string n = lower(name);
    return n == "member" || n == "number" || n == "realization" || n == "ensemble";
}

// As with pressure, zero doubles as the answer "not a length"; a caller must check for it before
// multiplying.
double length_to_metres(const std::string& units) {
    const std::string u = lower(units);
    if (u == "m" || u == "metre" || u == "metres" || u == "meter" || u == "meters")
        return 1.0;
    if (u == "km" || u == "kilometre" || u == "kilometres" || u == "kilometer" || u == "kilometers")
        return 1000.0;
    return 0.0;
}

// The first matching test wins, so the order is part of the rule: units and standard names are
// tried before the variable's own name and before a bare axis attribute. Units are compared in
// lower case, the other attributes exactly as written.
Axis axis_of(int file, int var, const std::string& name) {
    const std::string units = lower(text_attribute(file, var, "units"));
    const std::string standard = text_attribute(file, var, "standard_name");
    const std::string axis = text_attribute(file, var, "axis");
    if (units == "degrees_east" || units == "degree_east" || standard == "longitude")
        return Axis::X;
    if (units == "degrees_north" || units == "degree_north" || standard == "latitude")
        return Axis::Y;
    // Length units separate a projection coordinate from a longitude or latitude when only the
    // axis attribute tells X from Y: axis X in km is ProjectionX, while axis X with neither length
    // units nor a standard name falls through to X.
    const bool length = length_to_metres(units) > 0;
    if (standard == "projection_x_coordinate" || (axis == "X" && length))
        return Axis::ProjectionX;
    if (standard == "projection_y_coordinate" || (axis == "Y" && length))
        return Axis::ProjectionY;
    if (standard == "air_pressure" || pressure_to_hpa(units) > 0)
        return Axis::Level;
    // Time units have the form "hours since 2000-01-01", so the word between blanks is enough to
    // recognise them.
    if (units.find(" since ") != std::string::npos || standard == "time" || axis == "T")
        return Axis::Time;
    if (standard == "realization" || is_member_dimension_name(name))
        return Axis::Member;
    // An axis attribute alone: longitude and latitude unless a standard name says otherwise
    // (grid_longitude of a rotated pole, say).
    if (axis == "X" && standard.empty())
        return Axis::X;
    if (axis == "Y" && standard.empty())
        return Axis::Y;
    return Axis::None;
}

namespace {

// The earth's radius of a grid mapping: earth_radius, or a sphere's semi_major_axis; nothing
// for an ellipsoid, whose projections these formulas do not give.
std::optional<double> sphere_radius(int file, int var) {
    // An explicit earth_radius wins, and the semi-axes are then not looked at.
    if (const auto r = number_attribute(file, var, "earth_radius"))
        return *r;
    const auto major = number_attribute(file, var, "semi_major_axis");
    const auto minor = number_attribute(file, var, "semi_minor_axis");
    const auto inverse_flattening = number_attribute(file, var, "inverse_flattening");
    // A minor axis without a major one is refused too, since nothing shows the two are equal. An
    // inverse flattening of zero is accepted as a sphere.
    if ((minor && (!major || *minor != *major)) || (inverse_flattening && *inverse_flattening != 0))
        return std::nullopt;
    // With neither a radius nor axes given, this is the same default radius as MapProjection's.
    return major.value_or(6371229.0);
}

}  // namespace

// On refusal why_not receives a phrase that needs its subject from the caller ("its grid mapping
// ... is not in the file"); on success it is left untouched.
std::optional<MapProjection> grid_mapping_of(int file, int var, std::string& why_not) {
    std::istringstream names(text_attribute(file, var, "grid_mapping"));
    std::string name;
    // Only the first word is used. A missing or blank attribute leaves name empty, which is
    // refused below.
    names >> name;
    if (!name.empty() && name.back() == ':')  // "crs: x y", the form that names coordinates
        name.pop_back();
    int mapping = -1;
    if (name.empty() || nc_inq_varid(file, name.c_str(), &mapping) != NC_NOERR) {
        why_not = name.empty() ? "it names no grid mapping"
                               : "its grid mapping " + name + " is not in the file";
        return std::nullopt;
    }
    const std::string kind = text_attribute(file, mapping, "grid_mapping_name");
    MapProjection p;
    const auto radius = sphere_radius(file, mapping);
    // The bounds catch a radius given in kilometres, such as 6371. Writing the range test negated
    // makes a NaN radius fail as well.
    if (!radius || !(*radius > 1e6 && *radius < 1e8)) {
        why_not = "its grid mapping " + name + " is on an ellipsoid or an earth of no usable " +
                  "radius; INGEST projects on a sphere";
        return std::nullopt;
    }
    p.radius_m = *radius;
    p.false_easting_m = number_attribute(file, mapping, "false_easting").value_or(0.0);
    p.false_northing_m = number_attribute(file, mapping, "false_northing").value_or(0.0);
    p.origin_latitude =
        number_attribute(file, mapping, "latitude_of_projection_origin").value_or(NAN);
    std::vector<double> parallels;
    size_t count = 0;
    nc_type type = 0;
    // One or two parallels are accepted; any other count, or a text attribute, leaves the vector
    // empty, as if none were given.
    if (nc_inq_att(file, mapping, "standard_parallel", &type, &count) == NC_NOERR &&
        type != NC_CHAR && count >= 1 && count <= 2) {
        parallels.resize(count);
        nc_get_att_double(file, mapping, "standard_parallel", parallels.data());
    }
    // Stricter than its name: the value must also lie within 90 degrees of zero, as a latitude
    // does.
    const auto finite = [](double v) { return std::isfinite(v) && std::fabs(v) <= 90; };
    if (kind == "lambert_conformal_conic") {
        p.kind = ProjectionKind::LambertConformal;
        // NaN stands for a missing attribute, so the finiteness test below refuses it instead of
        // projecting about longitude 0.
        p.central_longitude =
            number_attribute(file, mapping, "longitude_of_central_meridian").value_or(NAN);
        // With a single parallel, front and back are the same element, which gives lambert() its
        // tangent cone.
        if (!parallels.empty()) {
            p.first_parallel = parallels.front();
            p.second_parallel = parallels.back();
        }
        // Parallels that mirror each other across the equator, such as 30 and -30, make the cone
        // constant zero, and lambert() divides by it.
        if (parallels.empty() || !finite(p.first_parallel) || !finite(p.second_parallel) ||
            !finite(p.origin_latitude) || !std::isfinite(p.central_longitude) ||
            std::fabs(p.first_parallel + p.second_parallel) < 1e-6) {
            why_not = "its grid mapping " + name + " (lambert_conformal_conic) lacks a usable " +
                      "standard_parallel, latitude_of_projection_origin or " +
                      "longitude_of_central_meridian";
            return std::nullopt;
        }
        return p;
    }
    if (kind == "polar_stereographic") {
        p.kind = ProjectionKind::PolarStereographic;
        p.central_longitude =
            number_attribute(file, mapping, "straight_vertical_longitude_from_pole").value_or(NAN);
        const auto k0 = number_attribute(file, mapping, "scale_factor_at_projection_origin");
        // A standard parallel takes precedence over the scale factor. The scale factor is turned
        // back into a parallel by inverting the formula in polar_stereographic(): 0.933 gives
        // asin(0.866), about 60 degrees.
        if (!parallels.empty())
            p.first_parallel = parallels.front();
        else if (k0 && *k0 > 0 && *k0 <= 1)  // k0 = (1 + sin(true-scale latitude)) / 2
            p.first_parallel = std::asin(2 * *k0 - 1) * 180 / std::numbers::pi;
        else
            p.first_parallel = NAN;
        if (!std::isfinite(p.central_longitude) || !finite(p.first_parallel) ||
            std::fabs(std::fabs(p.origin_latitude) - 90) > 1e-6) {
            why_not = "its grid mapping " + name + " (polar_stereographic) lacks a usable " +
                      "straight_vertical_longitude_from_pole, a standard_parallel or " +
                      "scale_factor_at_projection_origin, or an origin at a pole";
            return std::nullopt;
        }
        return p;
    }
    why_not = "its grid mapping " + name + " is " + (kind.empty() ? "of no name" : kind) +
              "; INGEST projects only lambert_conformal_conic and polar_stereographic";
    return std::nullopt;
}

// Splits units such as "hours since 2000-01-01 12:30" into a unit length and an origin, both in
// hours. Use the outputs only when it returns true: a bad date is found after hours_per_unit has
// been set.
bool time_origin(const std::string& units, double& hours_per_unit, double& origin_hours) {
    std::istringstream in(lower(units));
    std::string unit, since, date, clock;
    in >> unit >> since >> date;
    if (since != "since")
        return false;
    // Matching by prefix takes singular and plural alike; the one-letter forms must match exactly.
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
    // The text is already in lower case, so this finds the T of an ISO date and time. Without one,
    // the clock is the next word, if any.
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
    // The result is deliberately not checked: fields that are absent keep their zeros, so no clock
    // means midnight and "12:30" leaves the seconds at 0.
    std::sscanf(clock.c_str(), "%d:%d:%lf", &hh, &mm, &ss);
    ValidTime v;
    v.year = y;
    v.month = m;
    v.day = d;
    // A clock of 12:30 adds 12.5 to the hours of the date.
    origin_hours = static_cast<double>(v.hours()) + hh + mm / 60.0 + ss / 3600.0;
    return true;
}

// The standard name decides whenever there is one; variable names count only in its absence. A
// variable called gh with some unrelated standard name is therefore None.
Quantity quantity_of(int file, int var, const std::string& name) {
    const std::string standard = text_attribute(file, var, "standard_name");
    const std::string units = lower(text_attribute(file, var, "units"));
    const std::string n = lower(name);
    const bool geopotential_units = units == "m2 s-2" || units == "m**2 s**-2" ||
                                    units == "m^2/s^2" || units == "m2/s2" || units == "m^2 s^-2";
    // The name z is used for both geopotential and height, so without a standard name its units
    // decide.
    if (standard == "geopotential" || (standard.empty() && n == "z" && geopotential_units))
        return Quantity::Geopotential;
    if (standard == "geopotential_height")
        return Quantity::Height;
    // Geopotential units override the other height names too: zg in m2 s-2 is a geopotential, and
    // in any other units a height.
    if (standard.empty() &&
        (n == "z" || n == "gh" || n == "hgt" || n == "zg" || n == "geopotential_height"))
        return geopotential_units ? Quantity::Geopotential : Quantity::Height;
    if (standard == "eastward_wind" || (standard.empty() && (n == "u" || n == "ua" || n == "uwnd")))
        return Quantity::EastWind;
    if (standard == "northward_wind" ||
        (standard.empty() && (n == "v" || n == "va" || n == "vwnd")))
        return Quantity::NorthWind;
    // Winds along the grid's own axes are recognised by standard name alone; a bare u or v counts
    // as east or north wind.
    if (standard == "x_wind")
        return Quantity::XWind;
    if (standard == "y_wind")
        return Quantity::YWind;
    return Quantity::None;
}

// Unlike the pressure and length factors, unknown units give 1, not 0, so the result cannot serve
// as a test of the units. A height of 552 dam becomes 5520 m.
double height_units_factor(const std::string& units) {
    const std::string u = lower(units);
    if (u == "km")
        return 1000.0;
    if (u == "dam")
        return 10.0;
    return 1.0;  // m, gpm, "geopotential meters"
}
