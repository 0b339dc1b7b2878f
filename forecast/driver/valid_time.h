// The valid time of a forecast map: the analysis time of the input file's name (analysis_time.h)
// and the map's hours, as the titles of a run on a scheme other than the classic one show it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "forecast/forecast_netcdf/forecast_netcdf.h"

// The analysis time of file_name plus hours (0 or more), across month and year ends. Year 0
// stands for an unknown year: the time is still known unless it depends on whether February
// has a 29th (a name of 28 February whose map falls on the next day). Nothing when the name
// gives no analysis time or the year leaves the time open; the year of the result is then
// the one given, or 0.
std::optional<ReferenceTime> valid_time(std::string_view file_name, int year, int hours);

// "valid DD/HHZ", for example "valid 25/00Z".
std::string valid_time_text(const ReferenceTime& time);
