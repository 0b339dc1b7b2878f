// Decoding of one TEMP part A ("TTAA") report into a 500-hPa record.
//
// The scan works on one working line of at most 255 characters. A line that holds "TTAA" is
// cut to begin there, given two blanks after the identifier, and prefixed with its station
// number; the two input lines after it are appended as the report's continuation, unless the
// report has already ended with "=" (a NIL report, or one cut short), so that a following
// report is never taken for part of it. The 500-hPa group (50hhh TTTDD dddff) is taken at
// position 109 of the working line, where it stands in a regular report, or else after the
// first " 50" of the report's text behind its station number; a report without one gives no
// record. Its fields are
// cut out as received: the temperature's sign comes from the parity of the tenths digit, the
// dew point from the depression code, the wind speed's hundreds from the direction's last digit.
//
// A record holds digits and the code's "/" for a missing digit where it holds a value cut from
// the group, nothing else. The height, and each of the groups TTTDD and dddff, that holds any
// other character (a letter as in "50NAN", a "," that would split the record, a blank of a
// group shifted out of its columns) is not a number: every field decoded from it is written
// as "/" in each of its places, the way the records already carry a value the station did not
// send ("50/// ..." gives the height "///"). The plotting program and ANALYZE then see a
// missing value, and a regular report is written as it always was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

constexpr size_t GROUP_500_POSITION = 109;  // where a regular report's 500-hPa group stands
constexpr size_t GROUP_500_LENGTH = 17;     // "50hhh TTTDD dddff"

struct UpperAirRecord {
    std::string station_number;
    std::string latitude_text;
    std::string longitude_text;
    std::string elevation_text;
    std::string height_text;          // decametres
    std::string temperature_text;     // whole degrees Celsius
    std::string dewpoint_text;        // whole degrees Celsius, truncated toward zero
    std::string wind_direction_text;  // degrees, as received
    std::string wind_speed_text;      // the report's unit, hundreds restored
};

// Steps 1 to 4 of the scan on a line as read: a trailing space, "RAOB DATA" lines emptied, a
// leading control character or "*" dropped, leading spaces dropped.
std::string clean_scan_line(std::string_view line);

// A cleaned line that holds "TTAA" as the start of a working line: cut to "TTAA", the blank
// after it doubled where there is one, the station number and a space in front. Nothing when
// the line holds no "TTAA".
std::optional<std::string> start_working_line(std::string_view cleaned);

// The hour text (GG) and station number (IIiii) of a working line.
std::string_view report_hour(std::string_view working);
std::string_view report_station(std::string_view working);

// Appends a continuation line as read, without its leading blanks (a space added when it does
// not end with one).
void append_continuation(std::string& working, std::string_view line);

// True once the working line holds the report's closing "=".
bool report_ended(std::string_view working);

// The 17 characters of the 500-hPa group (fewer when the report ends first), looked for in
// the report's text before its "=". Nothing when the report has no such group.
std::optional<std::string_view> find_500_group(std::string_view working);

// text as it stands when it holds only digits and "/", else as many "/" as it has characters.
std::string coded_field(std::string_view text);

// True when a field of record holds the separator "," (possible only in the station number or
// the station table's position texts, which are not cut from the group).
bool holds_separator(const UpperAirRecord& record);

// Fills the five group fields of record from a 500-hPa group text.
void decode_500_group(std::string_view group, UpperAirRecord& record);

// The temperature in tenths of a degree and its text, from the group's positions 7-9.
int temperature_tenths(std::string_view group);
// Dew-point depression in tenths of a degree from the code DD.
int depression_tenths(int code);
// Whole-degree text of a value in tenths: the last digit removed, "0" when no digit is left.
std::string whole_degrees_text(int tenths);
// Wind speed text from the group's positions 15-17.
std::string wind_speed_text(std::string_view group);

// The ten comma-separated fields of the output line.
std::string format_record(const UpperAirRecord& record);
