#include "station_table.h"

#include "field_integer.h"
#include "file_error.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr double MINUTES_PER_HUNDREDTH = 0.6;  // minutes of arc per hundredth of a degree
constexpr double FEET_PER_METRE = 3.2808;
constexpr char END_OF_FILE_MARK = 26;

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
    // The whole file goes into the reused buffer, then lines are cut there by the text-line
    // rule: a line ends at CR, a LF right after the CR is skipped, byte 26 ends the file, and
    // only the first 255 characters of a line count.
    std::string& contents = table.contents;
    contents.clear();
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, table_file.file)) > 0) {
        contents.append(chunk, got);
    }
    if (std::ferror(table_file.file)) {
        throw file_error("cannot read the station table", table.path, errno);
    }
    const char* data = contents.data();
    size_t size = contents.size();
    if (const void* mark = std::memchr(data, END_OF_FILE_MARK, size)) {
        size = static_cast<size_t>(static_cast<const char*>(mark) - data);
    }

    StationPosition position;
    size_t start = 0;
    while (start < size) {
        const void* cr = std::memchr(data + start, '\r', size - start);
        const size_t end =
            cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : size;
        const std::string_view line(data + start, std::min(end - start, MAX_TEXT_LINE));
        if (text_columns(line, 6, 10) == station_number) {
            position = station_position_from_line(line);
        }
        start = end + 1;
        if (start < size && data[start] == '\n') {
            ++start;
        }
    }
    return position;
}
