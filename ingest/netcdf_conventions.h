// What the CF conventions say a netCDF variable is, read from its attributes: which axis a
// coordinate is, which quantity a field holds, and the units of either.
//
// The coordinates are recognised by their attributes: longitude and latitude by units
// "degrees_east"/"degrees_north" or the standard names (an axis attribute X or Y alone only
// when the units are no length), a projection's x and y by the standard names
// projection_x_coordinate/projection_y_coordinate or an axis X or Y in metres or kilometres
// (they are no longitude and latitude: the grid mapping places them), the vertical by pressure
// units (Pa, hPa, mbar, mb) or the standard name air_pressure, the time by units "<unit> since
// <date>", ensemble members by the standard name "realization" or a dimension named member,
// number, realization or ensemble. Heights are the variable of standard name
// geopotential_height (units m or gpm, or km), or geopotential (m2 s-2, divided by standard
// gravity); winds eastward_wind and northward_wind, or x_wind and y_wind along the grid's axes.
#pragma once

#include <optional>
#include <string>

#include "ingest/map_projection.h"

// A text attribute of a variable (NC_GLOBAL for the file's), trailing blanks and NULs cut;
// "" when it is missing or not text.
std::string text_attribute(int file, int var, const char* name);
// The first value of a numeric attribute; nothing when it is missing or text.
std::optional<double> number_attribute(int file, int var, const char* name);

enum class Axis { None, X, Y, ProjectionX, ProjectionY, Level, Time, Member };

// The axis of a coordinate variable of this name.
Axis axis_of(int file, int var, const std::string& name);
// Whether a dimension of this name, without a coordinate variable, numbers ensemble members.
bool is_member_dimension_name(const std::string& name);

// Metres per unit of a length ("m" 1, "km" 1000); 0 for units that are no length.
double length_to_metres(const std::string& units);

// The projection of the grid mapping a variable names (its grid_mapping attribute):
// lambert_conformal_conic or polar_stereographic on a sphere. Nothing, with why_not saying
// what is missing or unknown ("names no grid mapping", "...: INGEST projects only ..."),
// otherwise.
std::optional<MapProjection> grid_mapping_of(int file, int var, std::string& why_not);

// hPa per unit of a pressure ("Pa" 0.01, "hPa" 1 ...); 0 for units that are no pressure.
double pressure_to_hpa(const std::string& units);

// "hours since 1996-01-01 00:00:00" as hours per unit and the origin in hours since 1970;
// false for units of another form.
bool time_origin(const std::string& units, double& hours_per_unit, double& origin_hours);

enum class Quantity { None, Height, Geopotential, EastWind, NorthWind, XWind, YWind };

// The quantity of a field variable of this name.
Quantity quantity_of(int file, int var, const std::string& name);

// Metres per unit of a height ("km" 1000, "dam" 10, anything else 1).
double height_units_factor(const std::string& units);
