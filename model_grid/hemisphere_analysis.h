// The Northern Hemisphere's 500 hPa analysis on a latitude/longitude grid: what INGEST writes
// as the companion MMDDHHZ.hemisphere.nc of an input file MMDDHHZ.50R, and what the hemispheric
// model starts from.
//
// Rows run from the north (90 N, or a Gaussian grid's first row below it) to the equator (0,
// or a Gaussian grid's last northern row); columns run eastward from longitude 0, evenly
// spaced, and cover the whole circle (the column at 360 is not repeated). Every field holds
// rows x columns values, row after row from the north.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct HemisphereAnalysis {
    std::vector<double> latitudes_deg;   // degrees north, decreasing
    std::vector<double> longitudes_deg;  // degrees east, 0 first, increasing, evenly spaced
    std::vector<double> height_m;        // geopotential height, m
    std::vector<double> u_ms;            // eastward wind, m s-1; empty when the source has none
    std::vector<double> v_ms;            // northward wind, m s-1; empty with u_ms
    int year = 0, month = 0, day = 0, hour = 0;  // valid time, UTC
};

// "0111000Z.hemisphere.nc" for "0111000Z.50R" (the folder kept, the letter case of the stem
// kept; any name ending in .50R in either case).
std::string hemisphere_companion_name(std::string_view input_file_name);
