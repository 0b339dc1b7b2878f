#include "converter/report_decoding.h"

#include "converter/field_integer.h"
#include "report_text/text_line.h"

#include <algorithm>

namespace {

bool ends_with_space(std::string_view text) {
    return !text.empty() && text.back() == ' ';
}

// An odd tenths digit (group position 9) marks a temperature below zero.
bool temperature_negative(std::string_view group) {
    const char tenths_digit = text_column(group, 9);
    return tenths_digit == '1' || tenths_digit == '3' || tenths_digit == '5' ||
           tenths_digit == '7' || tenths_digit == '9';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_coded_number(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return is_digit(c) || c == '/'; });
}

}  // namespace

std::string coded_field(std::string_view text) {
    return is_coded_number(text) ? std::string(text) : std::string(text.size(), '/');
}

bool holds_separator(const UpperAirRecord& record) {
    for (const std::string* field :
         {&record.station_number, &record.latitude_text, &record.longitude_text,
          &record.elevation_text, &record.height_text, &record.temperature_text,
          &record.dewpoint_text, &record.wind_direction_text, &record.wind_speed_text}) {
        if (field->find(',') != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string clean_scan_line(std::string_view line) {
    std::string text(line.substr(0, MAX_TEXT_LINE));
    if (!ends_with_space(text)) {
        append_limited(text, " ", MAX_TEXT_LINE);
    }
    if (text.find("RAOB DATA") != std::string::npos) {
        text.clear();
    }
    if (text.size() > 1 && (static_cast<unsigned char>(text[0]) < 32 || text[0] == '*')) {
        text.erase(0, 1);
    }
    const size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    return text;
}

std::optional<std::string> start_working_line(std::string_view cleaned) {
    const size_t at = cleaned.find("TTAA");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string line(cleaned.substr(at));
    if (text_column(line, 6) != ' ') {
        // Character 5 doubled: a single blank after "TTAA" becomes two.
        std::string doubled(text_columns(line, 1, 5));
        append_limited(doubled, text_columns(line, 5, line.size()), MAX_TEXT_LINE);
        line = std::move(doubled);
    }
    std::string working(text_columns(line, 13, 17));
    working += ' ';
    append_limited(working, line, MAX_TEXT_LINE);
    return working;
}

std::string_view report_hour(std::string_view working) {
    const size_t p = working.find("TTAA") + 1;  // 1-based; the line always holds it
    return text_columns(working, p + 8, p + 9);
}

std::string_view report_station(std::string_view working) {
    const size_t p = working.find("TTAA") + 1;
    return text_columns(working, p + 12, p + 16);
}

void append_continuation(std::string& working, std::string_view line) {
    // The line is a text of at most 255 characters of its own before it is appended. Its
    // leading blanks go: the working line already ends with one, and a second blank where a
    // line break split the report would shift the 500-hPa group's fields out of their columns.
    std::string_view text = line.substr(0, MAX_TEXT_LINE);
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    append_limited(working, text, MAX_TEXT_LINE);
    if (!ends_with_space(text) && text.size() < MAX_TEXT_LINE) {
        append_limited(working, " ", MAX_TEXT_LINE);
    }
}

bool report_ended(std::string_view working) {
    return working.find('=') != std::string_view::npos;
}

std::optional<std::string_view> find_500_group(std::string_view working) {
    // Text after the report's "=" belongs to the next report.
    const std::string_view report = working.substr(0, working.find('='));
    const std::string_view at_109 =
        text_columns(report, GROUP_500_POSITION, GROUP_500_POSITION + GROUP_500_LENGTH - 1);
    if (at_109.starts_with("50")) {
        return at_109;
    }
    // The search starts behind the station number (columns p + 12 to p + 16), whose own
    // blank and "50" would be taken for the group in every report of a 50xxx station.
    const size_t identifier = report.find("TTAA");
    const size_t after_station = identifier == std::string_view::npos ? 0 : identifier + 17;
    const size_t found = report.find(" 50", after_station);
    if (found != std::string_view::npos) {
        return report.substr(found + 1, GROUP_500_LENGTH);
    }
    return std::nullopt;
}

int temperature_tenths(std::string_view group) {
    const int value = field_integer(text_columns(group, 7, 9));
    return temperature_negative(group) ? -value : value;
}

int depression_tenths(int code) {
    return code <= 50 ? code : (code - 50) * 10;
}

std::string whole_degrees_text(int tenths) {
    std::string text = std::to_string(tenths);
    text.pop_back();
    if (text.empty() || text == "-") {
        return "0";
    }
    return text;
}

std::string wind_speed_text(std::string_view group) {
    std::string speed;
    const char hundreds = text_column(group, 15);
    if (hundreds == '1' || hundreds == '6') {
        speed.push_back('1');
    } else if (hundreds == '2' || hundreds == '7') {
        speed.push_back('2');
    }
    speed += text_columns(group, 16, 17);
    size_t zeros = 0;
    while (speed.size() - zeros > 1 && speed[zeros] == '0') {
        ++zeros;
    }
    speed.erase(0, zeros);
    return speed;
}

void decode_500_group(std::string_view group, UpperAirRecord& record) {
    record.height_text = coded_field(text_columns(group, 3, 5));
    // The temperature and dew point come from the group TTTDD, the wind from dddff: a group
    // that is not a number gives all its fields as missing.
    const std::string_view degrees = text_columns(group, 7, 8);
    if (is_coded_number(text_columns(group, 7, 11))) {
        record.temperature_text = temperature_negative(group) ? "-" : "";
        record.temperature_text += degrees;
        const int dewpoint = temperature_tenths(group) -
                             depression_tenths(field_integer(text_columns(group, 10, 11)));
        record.dewpoint_text = whole_degrees_text(dewpoint);
    } else {
        record.temperature_text.assign(degrees.size(), '/');
        record.dewpoint_text = "//";
    }
    if (is_coded_number(text_columns(group, 13, 17))) {
        record.wind_direction_text = text_columns(group, 13, 15);
        record.wind_speed_text = wind_speed_text(group);
    } else {
        record.wind_direction_text.assign(text_columns(group, 13, 15).size(), '/');
        record.wind_speed_text.assign(text_columns(group, 16, 17).size(), '/');
    }
}

std::string format_record(const UpperAirRecord& record) {
    std::string line;
    line.reserve(80);
    for (const std::string* field :
         {&record.station_number, &record.latitude_text, &record.longitude_text,
          &record.elevation_text, &record.height_text, &record.temperature_text,
          &record.dewpoint_text, &record.wind_direction_text, &record.wind_speed_text}) {
        line += *field;
        line += ',';
    }
    line += '0';
    return line;
}
