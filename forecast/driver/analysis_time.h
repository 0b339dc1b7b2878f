// The analysis time of a forecast, for the export's netCDF file: the input file's name gives
// month, day and hour ("102400Z.50R": 24 October, 00 UTC), the command line the year
// (--year). Nothing in the file itself holds a year.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forecast/forecast_netcdf/forecast_netcdf.h"

// The time named by file_name (its last path part: two digits each of month, day and hour,
// then Z) in year; nothing when year is 0 or the name gives no valid time (13012400Z, 023100Z,
// 102425Z, a name of another form), with why it is not known in *why.
std::optional<ReferenceTime> analysis_time(std::string_view file_name, int year, std::string* why);

// The days of month (1..12) in year.
int days_in_month(int year, int month);
