// Reading the 500 hPa records that the converter writes: one station a line, ten fields
// separated by commas (station number, latitude, longitude with west positive, elevation in
// metres, height in decametres, temperature, dew point, wind direction, wind speed, 0), and a
// closing line of ten "-99.9" fields.
//
// A line that does not have ten fields, that is longer than 255 characters, or whose position is
// not written as numbers, is a malformed record and stops the reading with a message naming the
// file and the line. A height that is not a number (a word, "///", or a number text that stands for
// no finite value such as "nan" or "inf") is kept as unusable, and so is a position written as such
// a non-finite number: quality control lists them; they are the report's own fault, not the file's.
// The file is a regular file or a pipe with a writer; a folder, a device or a FIFO with no writer
// is refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct StationReport {
    std::string station;             // WMO number, 5 characters
    double latitude = 0;             // degrees, north positive
    double longitude_west = 0;       // degrees, west positive (as the records give it)
    bool position_known = true;      // false when the latitude or longitude is not finite
    std::string position_text;       // "latitude,longitude" as written, for messages
    std::optional<double> height_m;  // 500 hPa height, m; empty when the field is not a number
    std::string height_text;         // the field as written, for messages
    int line_number = 0;             // line in the records file
};

struct RecordsFile {
    std::string path;
    std::vector<StationReport> reports;  // in file order, duplicates included
};

// Reads a records file; throws AnalysisError with "<path>: line N: ..." on bad input.
RecordsFile read_upper_air_records(const std::string& path);

// Keeps the last report of each station (a correction follows the report it corrects), in the
// order of the stations' first appearance.
std::vector<StationReport> last_report_per_station(const std::vector<StationReport>& reports);
