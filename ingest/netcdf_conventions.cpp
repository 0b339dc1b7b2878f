// The CF conventions as INGEST reads them (netcdf_conventions.h).
#include "ingest/netcdf_conventions.h"

#include <netcdf.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

#include "ingest/source_analysis.h"

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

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
    return values[0];
}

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
    if (standard == "realization" || is_member_dimension_name(name))
        return Axis::Member;
    if (axis == "X")
        return Axis::X;
    if (axis == "Y")
        return Axis::Y;
    return Axis::None;
}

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
