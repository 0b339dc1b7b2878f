// TTAA reports made from an analysis, for stations of the station table.
//
// The 500 hPa group carries the analysed height (to the decametre, as the code has it), a
// temperature that follows the height (warm ridges, cold troughs) and the geostrophic wind of
// the analysed heights. The other standard levels are filled from a simple standard atmosphere
// hung from the 500 hPa height, so the reports read like real ones to every program that
// takes them apart; only the 500 hPa level is meant to be used.
#pragma once

#include <string>
#include <vector>

#include "model_grid/eta_analysis.h"

struct TableStation {
    std::string number;                       // WMO number, 5 characters
    double latitude = 0, longitude_east = 0;  // degrees
    double elevation_m = 0;
};

// The stations of a table in the converter's fixed columns.
std::vector<TableStation> read_station_table(const std::string& path);

// True for the upper-air stations of North America (WMO blocks 70 to 78) on the model grid.
bool is_north_american_station_on_grid(const TableStation& station);

struct LevelValues {
    double height_m = 0;          // geopotential height, m
    double temperature_c = 0;     // degrees Celsius
    double depression_c = 0;      // dew-point depression, degrees
    double wind_direction = 0;    // degrees, where the wind comes from
    double wind_speed_knots = 0;  // knots
};

// The 500 hPa values at a station from the analysis.
LevelValues values_at_500(const EtaAnalysis& eta, const TableStation& station);

// One report, "TTAA 74001 72201 99..." wrapped into lines of six groups, ending with "=".
// day and hour make the YYGGI group (winds in knots: day + 50).
std::vector<std::string> ttaa_report(const TableStation& station, const LevelValues& at500, int day,
                                     int hour);

// The groups' encodings, for the tests.
std::string temperature_group(double temperature_c, double depression_c);
std::string wind_group(double direction, double speed_knots);
