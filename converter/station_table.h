// The station table and its lookup.
//
// The table is a text file of fixed-column lines, read by the same line rule as the reports:
// columns 6-10 the WMO station number, 12-13 and 14-15 latitude degrees and minutes, 16 "S"
// for south, 18-20 and 21-22 longitude degrees and minutes, 23 "E" for east, 25-29 the station
// elevation in feet. Other columns are not read. A lookup opens the table and reads it from
// its start every time; every line with the station number overwrites the result, so the
// last matching line wins. Positions become decimal-degree texts (hundredths truncated from
// the minutes, "-" for south and for east) and the elevation whole metres.
#pragma once

#include "report_text/text_line.h"

#include <string>
#include <string_view>

struct StationPosition {
    std::string latitude_text;   // decimal degrees, "-" for south
    std::string longitude_text;  // decimal degrees, west positive, "-" for east
    std::string elevation_text;  // whole metres; empty when the station is not in the table
};

// Where the table is and the reading space a lookup reuses. Only the storage outlives a
// lookup; nothing read from the table is used again by the next one.
struct StationTable {
    std::string path;
    std::string contents;  // the table's bytes during a lookup
};

StationTable make_station_table(std::string path);

// Throws FileError when the table cannot be opened, is a folder or another file that is not a
// regular one (a device, a FIFO), or is larger than 16 MiB.
void check_station_table(const std::string& path);

// Reads the whole table for station_number (five characters, compared exactly with columns
// 6-10). Throws FileError when the table cannot be opened or read, or is refused as above.
StationPosition lookup_station(StationTable& table, std::string_view station_number);

// The position that one table line gives.
StationPosition station_position_from_line(std::string_view line);

// degrees, ".", the minutes as hundredths of a degree (truncated), "-" in front when negative.
std::string degrees_text(std::string_view degrees, std::string_view minutes, bool negative);

// The elevation field in feet as whole metres, truncated toward zero.
std::string elevation_metres_text(std::string_view feet_field);
