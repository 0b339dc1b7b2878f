/*
 * Runs three cuts over a line in a fixed order, each on what the one before left, then the
 * optional change of report ends.
 */
#include "filters/raob_filter.h"

#include <algorithm>

#include "filters/line_edit.h"

namespace {

// Characters 13 to 17 of a cut report part (0-based start, length).
constexpr size_t STATION_START = 12;
constexpr size_t STATION_LENGTH = 5;

void cut_with_station_number(std::string& line, std::string_view identifier) {
    if (!cut_to_report_part(line, identifier)) {
        return;
    }
    // The number is copied out first because the insert shifts the text it stands in; a full
    // 80-character cut grows to 86.
    char prefix[STATION_LENGTH + 1];
    size_t station_length = 0;
    if (line.size() > STATION_START) {
        station_length = std::min(STATION_LENGTH, line.size() - STATION_START);
        line.copy(prefix, station_length, STATION_START);
    }
    // A part of 12 characters or fewer gets the blank alone.
    prefix[station_length] = ' ';
    line.insert(0, prefix, station_length + 1);
}

}  // namespace

void filter_raob_line(std::string& line, bool semicolon_mode) {
    cut_with_station_number(line, "TTAA");
    cut_with_station_number(line, "TTBB");
    cut_to_report_part(line, "PPBB");
    if (semicolon_mode) {
        equals_to_semicolons(line);
    }
}

bool is_semicolon_switch(std::string_view argument) {
    return argument == "/S" || argument == "/s";
}
