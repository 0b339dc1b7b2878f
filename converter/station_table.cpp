#include "converter/station_table.h"

#include "converter/field_integer.h"
#include "converter/file_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr double MINUTES_PER_HUNDREDTH = 0.6;  // minutes of arc per hundredth of a degree
constexpr double FEET_PER_METRE = 3.2808;
constexpr char END_OF_FILE_MARK = 26;
// A table of every upper-air station of the world is about 100 KB (1528 lines of 80
// characters); far more than any table is refused, so a wrong file (a device, a huge log)
// cannot make a lookup read without end.
constexpr long long MAX_TABLE_BYTES = 16LL << 20;
constexpr const char* MAX_TABLE_TEXT = "16 MiB";

FileError too_large(const std::string& path) {
    return FileError("cannot read the station table \"" + path + "\": it is larger than " +
                     MAX_TABLE_TEXT + "; a table of every station is about 100 KB");
}

// Closes the table however the lookup ends.
struct TableDescriptor {
    int descriptor;
    ~TableDescriptor() {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
};

// The table opened for reading, refused when it is no regular file or too large. It is opened
// without waiting (O_NONBLOCK), so a FIFO is refused rather than waited on for a writer; the
// flag changes nothing for the reads of a regular file. The table is read once for every
// report, so it is read straight from the descriptor, with no stream in between.
TableDescriptor open_table(const std::string& path) {
    TableDescriptor table{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (table.descriptor < 0) {
        throw file_error("cannot open the station table", path, errno);
    }
    struct stat status {};
    if (fstat(table.descriptor, &status) != 0) {
        throw file_error("cannot read the station table", path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        throw file_error("cannot read the station table", path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        throw FileError("cannot read the station table \"" + path + "\": it is not a regular file");
    }
    if (status.st_size > MAX_TABLE_BYTES) {
        throw too_large(path);
    }
    return table;
}

// The next CR and the next LF of a text at or after a position that only grows; each is
// searched again only once passed, so a table without one of them is not searched to its end
// for every line.
struct LineEnds {
    const char* data;
    size_t size;
    size_t carriage_return = 0;
    size_t line_feed = 0;
    bool searched = false;

    static size_t find(const char* data, size_t from, size_t size, char c) {
        const void* found = std::memchr(data + from, c, size - from);
        return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - data)
                                : size;
    }

    // The position of the first CR or LF at or after start, size when there is none.
    size_t next(size_t start) {
        if (!searched || carriage_return < start) {
            carriage_return = find(data, start, size, '\r');
        }
        if (!searched || line_feed < start) {
            line_feed = find(data, start, size, '\n');
        }
        searched = true;
        return std::min(carriage_return, line_feed);
    }
};

}  // namespace

void check_station_table(const std::string& path) {
    open_table(path);
}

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
    const TableDescriptor table_file = open_table(table.path);
    // The whole file goes into the reused buffer, then lines are cut there by the text-line
    // rule: a line ends at CR, LF or CR LF, byte 26 ends the file, and only the first 255
    // characters of a line count.
    std::string& contents = table.contents;
    contents.clear();
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = read(table_file.descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw file_error("cannot read the station table", table.path, errno);
        }
        if (got == 0) {
            break;
        }
        contents.append(chunk, static_cast<size_t>(got));
        if (contents.size() > static_cast<size_t>(MAX_TABLE_BYTES)) {
            throw too_large(table.path);  // it grew since it was opened
        }
    }
    const char* data = contents.data();
    size_t size = contents.size();
    if (const void* mark = std::memchr(data, END_OF_FILE_MARK, size)) {
        size = static_cast<size_t>(static_cast<const char*>(mark) - data);
    }

    StationPosition position;
    LineEnds ends{data, size};
    size_t start = 0;
    while (start < size) {
        const size_t end = ends.next(start);
        const std::string_view line(data + start, std::min(end - start, MAX_TEXT_LINE));
        if (text_columns(line, 6, 10) == station_number) {
            position = station_position_from_line(line);
        }
        start = end + 1;
        if (start < size && data[end] == '\r' && data[start] == '\n') {
            ++start;
        }
    }
    return position;
}
