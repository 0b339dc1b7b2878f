// make_station_table: writes the converter's station table world.stn from an upper-air
// station list in the fixed-width layout of the GEMPAK sounding-station table snstns.tbl
// (Unidata GEMPAK, BSD 3-Clause licence; the facts of that table are used, credited here).
//
//   make_station_table <snstns.tbl> <world.stn>
//
// Source columns (1-based): 1-8 station id, 11-15 WMO number, 17-48 name with "_" for blanks,
// 50-51 state ("--" for none), 53-54 country, 56-60 latitude and 61-67 longitude in hundredths
// of a degree (north and east positive), 68-73 elevation in metres.
//
// Each station becomes one CR LF line of world.stn:
//
//   columns 1-4   station id (not read by the converter)
//   columns 6-10  WMO number
//   columns 12-16 latitude: two digits of degrees, two of minutes, "N" or "S"
//   columns 18-23 longitude: three digits of degrees, two of minutes, "E" or "W"
//   columns 25-29 elevation in feet, right-justified
//   columns 31-   name, country and state (not read by the converter)
//
// Degrees are written with leading zeros so that the converter, which copies the degree
// columns as they stand, gives texts such as "08.93" with no blanks inside. Hundredths of a
// degree become the nearest whole minute. Metres become the whole number of feet nearest the
// true value for which the converter's own sum (feet / 3.2808, truncated) gives the metres back.
//
// The odd lines of the source: an elevation of -9999 (missing; two stations) leaves the
// elevation columns blank, which the converter reads as 0 m; the station is kept because its
// position is good and the 500-hPa record does not depend on the elevation. Elevations of 0
// (probably placeholders) and the real negative elevations below sea level are kept as they are.
// Lines shorter than the usual padding, and the one line out of WMO order, are taken as they
// come; lines keep the source's order. Station ids that occur twice (VBG) are kept, since the
// converter does not read the id; the priority column is not carried over. A line whose columns do
// not hold the numbers expected, or whose written form would not read back within 0.02 degree and
// the exact metres, stops the tool with a message naming the line.
#include "converter/station_table.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "safe_output/safe_output.h"

namespace {

const char* const USAGE = "usage: make_station_table <snstns.tbl> <world.stn>\n";
constexpr CommandLineOption OPTIONS[] = {HELP_OPTION, VERSION_OPTION};

constexpr double FEET_PER_METRE = 3.2808;
constexpr int MISSING_ELEVATION = -9999;  // m

struct SourceStation {
    std::string id;
    std::string wmo_number;
    std::string name;
    std::string state;
    std::string country;
    int latitude_hundredths = 0;   // north positive
    int longitude_hundredths = 0;  // east positive
    int elevation_metres = 0;
};

std::string columns(const std::string& line, size_t first, size_t last) {
    if (first > line.size()) {
        return {};
    }
    return line.substr(first - 1, last - first + 1);
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<int> whole_number(const std::string& field) {
    const std::string text = trimmed(field);
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<SourceStation> parse_source_line(const std::string& line) {
    SourceStation station;
    station.id = trimmed(columns(line, 1, 8));
    station.wmo_number = columns(line, 11, 15);
    station.name = trimmed(columns(line, 17, 48));
    for (char& c : station.name) {
        if (c == '_') {
            c = ' ';
        }
    }
    station.state = columns(line, 50, 51);
    station.country = columns(line, 53, 54);
    const std::optional<int> latitude = whole_number(columns(line, 56, 60));
    const std::optional<int> longitude = whole_number(columns(line, 61, 67));
    const std::optional<int> elevation = whole_number(columns(line, 68, 73));
    if (station.wmo_number.size() != 5 ||
        station.wmo_number.find_first_not_of("0123456789") != std::string::npos ||
        station.id.size() > 4 || !latitude || !longitude || !elevation ||
        std::abs(*latitude) > 9000 || std::abs(*longitude) > 18000) {
        return std::nullopt;
    }
    station.latitude_hundredths = *latitude;
    station.longitude_hundredths = *longitude;
    station.elevation_metres = *elevation;
    return station;
}

// "DDMMH" or "DDDMMH" from hundredths of a degree; hemisphere is the letter for the value's side.
std::string angle_columns(int hundredths, int degree_digits, char hemisphere) {
    const int size = std::abs(hundredths);
    const int minutes = ((size % 100) * 6 + 5) / 10;  // nearest whole minute, at most 59
    char text[16];
    std::snprintf(text, sizeof text, "%0*d%02d%c", degree_digits, size / 100, minutes, hemisphere);
    return text;
}

// The feet the converter turns back into exactly these metres, nearest the true value.
std::optional<int> elevation_feet(int metres) {
    const double feet = metres * FEET_PER_METRE;
    const long nearest = std::lround(feet);
    for (long step : {0L, 1L, -1L, 2L, -2L}) {
        const long candidate = nearest + step;
        if (static_cast<long>(std::trunc(candidate / FEET_PER_METRE)) == metres) {
            if (candidate >= -9999 && candidate <= 32767) {
                return static_cast<int>(candidate);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> table_line(const SourceStation& station) {
    std::string elevation = "     ";
    if (station.elevation_metres != MISSING_ELEVATION) {
        const std::optional<int> feet = elevation_feet(station.elevation_metres);
        if (!feet) {
            return std::nullopt;
        }
        char field[16];
        std::snprintf(field, sizeof field, "%5d", *feet);
        elevation = field;
    }
    char text[128];
    std::snprintf(
        text, sizeof text, "%-4s %s %s %s %s %-24s %s %s", station.id.c_str(),
        station.wmo_number.c_str(),
        angle_columns(station.latitude_hundredths, 2, station.latitude_hundredths < 0 ? 'S' : 'N')
            .c_str(),
        angle_columns(station.longitude_hundredths, 3, station.longitude_hundredths > 0 ? 'E' : 'W')
            .c_str(),
        elevation.c_str(), station.name.c_str(), station.country.c_str(), station.state.c_str());
    std::string line = text;
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

// What the converter will make of the line agrees with the source.
bool reads_back(const std::string& line, const SourceStation& station) {
    const StationPosition position = station_position_from_line(line);
    const double latitude = std::strtod(position.latitude_text.c_str(), nullptr);
    const double longitude = -std::strtod(position.longitude_text.c_str(), nullptr);
    const int expected_metres =
        station.elevation_metres == MISSING_ELEVATION ? 0 : station.elevation_metres;
    return std::fabs(latitude - station.latitude_hundredths / 100.0) <= 0.02 + 1e-9 &&
           std::fabs(longitude - station.longitude_hundredths / 100.0) <= 0.02 + 1e-9 &&
           position.elevation_text == std::to_string(expected_metres);
}

}  // namespace

int main(int argc, char** argv) {
    ParsedCommandLine parsed;
    try {
        parsed = parse_command_line({argv + 1, argv + argc}, OPTIONS, "make_station_table");
    } catch (const UsageError& refused) {
        std::cerr << "make_station_table: " << refused.what() << "\n";
        return 2;
    }
    if (answered_help_or_version(parsed.options, "make_station_table",
                                 USAGE + option_help_lines(OPTIONS), std::cout))
        return 0;
    if (parsed.operands.size() != 2) {
        std::cerr << USAGE;
        return 2;
    }
    const std::string& source_name = parsed.operands[0];
    const std::string& table_name = parsed.operands[1];
    std::ifstream source(source_name);
    if (!source) {
        std::cerr << "make_station_table: cannot open \"" << source_name
                  << "\": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::ostringstream table;
    std::string line;
    int number = 0;
    int stations = 0;
    while (std::getline(source, line)) {
        ++number;
        if (trimmed(line).empty()) {
            continue;
        }
        const std::optional<SourceStation> station = parse_source_line(line);
        const std::optional<std::string> written = station ? table_line(*station) : std::nullopt;
        if (!written || !reads_back(*written, *station)) {
            std::cerr << "make_station_table: \"" << source_name << "\" line " << number
                      << " is not a station line of the expected layout\n";
            return 1;
        }
        table << *written << "\r\n";
        ++stations;
    }
    try {
        write_whole_file(table_name, table.view());
    } catch (const OutputFileError& error) {
        std::cerr << "make_station_table: " << error.what() << "\n";
        return 1;
    }
    std::cout << "make_station_table: wrote " << stations << " stations to " << table_name << "\n";
    return 0;
}
