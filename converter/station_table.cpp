#include "station_table.h"

#include "field_integer.h"
#include "file_error.h"

#include <cerrno>
#include <cmath>

namespace {

constexpr double MINUTES_PER_HUNDREDTH = 0.6;  // minutes of arc per hundredth of a degree
constexpr double FEET_PER_METRE = 3.2808;

// Closes the table however the lookup ends.
struct TableFile {
    std::FILE* file;
    ~TableFile() {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
};

}  // namespace

StationTable make_station_table(std::string path) {
    StationTable table;
    table.path = std::move(path);
    table.reader = make_text_line_reader(nullptr);
    table.line.reserve(MAX_TEXT_LINE);
    return table;
}

std::string degrees_text(std::string_view degrees, std::string_view minutes, bool negative) {
    const int hundredths =
        static_cast<int>(std::trunc(field_integer(minutes) / MINUTES_PER_HUNDREDTH));
    std::string text;
    if (negative) {
        text += '-';
    }
    text += degrees;
    text += '.';
    if (hundredths >= 0 && hundredths < 10) {
        text += '0';
    }
    text += std::to_string(hundredths);
    return text;
}

std::string elevation_metres_text(std::string_view feet_field) {
    const int metres = static_cast<int>(std::trunc(field_integer(feet_field) / FEET_PER_METRE));
    return std::to_string(metres);
}

StationPosition station_position_from_line(std::string_view line) {
    StationPosition position;
    position.latitude_text = degrees_text(text_columns(line, 12, 13), text_columns(line, 14, 15),
                                          text_column(line, 16) == 'S');
    position.longitude_text = degrees_text(text_columns(line, 18, 20), text_columns(line, 21, 22),
                                           text_column(line, 23) == 'E');
    position.elevation_text = elevation_metres_text(text_columns(line, 25, 29));
    return position;
}

StationPosition lookup_station(StationTable& table, std::string_view station_number) {
    errno = 0;
    TableFile table_file{std::fopen(table.path.c_str(), "rb")};
    if (table_file.file == nullptr) {
        throw file_error("cannot open the station table", table.path, errno);
    }
    TextLineReader& reader = table.reader;
    reader.file = table_file.file;
    reader.start = 0;
    reader.end = 0;
    reader.at_end = false;
    reader.failed = false;
    reader.error_number = 0;

    StationPosition position;
    while (read_text_line(reader, table.line)) {
        if (text_columns(table.line, 6, 10) == station_number) {
            position = station_position_from_line(table.line);
        }
    }
    if (reader.failed) {
        throw file_error("cannot read the station table", table.path, reader.error_number);
    }
    return position;
}
