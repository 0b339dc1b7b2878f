// The forecast as one CF-1.8 netCDF file (`forecast.nc` of the export): the analysis and the
// 12, 24 and 36 h heights, their absolute vorticity and the 12-hour height changes, on the
// model grid's polar stereographic projection.
//
// Dimensions time (4: the analysis, 12, 24, 36 h), y (rows j, north to south) and x (columns i,
// west to east). x and y are projection coordinates in metres with the north pole at the
// origin: x = (i - pole_i) * 254 km, y = (pole_j - j) * 254 km, so false easting and northing
// are 0. Variables: height (m), absolute_vorticity (s-1), height_change (m, the 12 hours
// ending at each time; at the analysis the input file's change of the 12 hours before it),
// 2-D latitude and longitude, time, forecast_period, the scalar forecast_reference_time and
// pressure (500 hPa), and the grid mapping polar_stereographic.
//
// The file is written whole or not at all through safe_output: netCDF writes a temporary name
// beside the target, which replaces the target only once the library has closed it.
#pragma once

#include <array>
#include <string>
#include <vector>

// The analysis time, UTC.
struct ReferenceTime {
    int year = 0, month = 0, day = 0, hour = 0;
};

// One field on the grid, columns * rows values, row after row from north to south.
using FieldValues = std::vector<float>;

struct ForecastFileContent {
    int columns = 0, rows = 0;                      // the active grid
    ReferenceTime reference;                        // the analysis
    std::array<FieldValues, 4> height_m;            // 0, 12, 24, 36 h
    std::array<FieldValues, 4> absolute_vorticity;  // s-1
    std::array<FieldValues, 4> height_change_m;     // ending at 0, 12, 24, 36 h; may be missing
    std::array<bool, 4> height_change_missing{};    // the whole field missing (written as fill)
    std::string title;                              // global attributes
    std::string history;
    std::string source_file;
    std::string scheme;
    std::string scheme_settings;
    std::string domain;
};

// "hours since 1995-10-24 00:00:00"
std::string hours_since_text(const ReferenceTime& reference);

// The grid's domain in words, for the global attribute.
std::string grid_domain_text(int columns, int rows);

// Whether this build writes the file (it is built without the netCDF library otherwise).
bool forecast_netcdf_built();

// Writes content as path; an OutputFileError (the target as it was, no temporary file left)
// when the folder refuses it or the netCDF library fails, with the library's own cause.
void write_forecast_netcdf(const std::string& path, const ForecastFileContent& content);

// Reads a hemispheric companion (MMDDHHZ.hemisphere.nc) through the netCDF module. Throws
// InputFileError "<path>: <what is wrong>" when it is missing, unreadable, not such a file, or
// when this build has no netCDF.
struct HemisphereAnalysis;
HemisphereAnalysis read_hemisphere_companion(const std::string& path);
