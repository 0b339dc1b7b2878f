#include "text_line.h"

#include <cerrno>

namespace {

constexpr size_t BUFFER_SIZE = 1 << 16;
constexpr char END_OF_FILE_MARK = 26;

// Makes sure at least one unread byte is in the buffer; false at the end of the data.
bool fill(TextLineReader& reader) {
    if (reader.start < reader.end) {
        return true;
    }
    if (reader.at_end || reader.failed) {
        return false;
    }
    reader.start = 0;
    reader.end = std::fread(reader.buffer.data(), 1, reader.buffer.size(), reader.file);
    if (reader.end == 0) {
        if (std::ferror(reader.file)) {
            reader.failed = true;
            reader.error_number = errno;
        }
        reader.at_end = true;
        return false;
    }
    return true;
}

}  // namespace

TextLineReader make_text_line_reader(std::FILE* file) {
    TextLineReader reader;
    reader.file = file;
    reader.buffer.resize(BUFFER_SIZE);
    return reader;
}

bool read_text_line(TextLineReader& reader, std::string& line) {
    line.clear();
    if (!fill(reader)) {
        return false;
    }
    bool consumed = false;  // a byte of this line has been taken
    for (;;) {
        if (!fill(reader)) {
            return !reader.failed;  // the last line had no carriage return
        }
        const char* data = reader.buffer.data();
        size_t i = reader.start;
        while (i < reader.end && data[i] != '\r' && data[i] != END_OF_FILE_MARK) {
            ++i;
        }
        if (line.size() < MAX_TEXT_LINE) {
            size_t take = std::min(i - reader.start, MAX_TEXT_LINE - line.size());
            line.append(data + reader.start, take);
        }
        consumed = consumed || i > reader.start;
        reader.start = i;
        if (i == reader.end) {
            continue;  // the line goes on in the next buffer
        }
        if (data[i] == END_OF_FILE_MARK) {
            reader.at_end = true;
            reader.start = reader.end;
            return consumed;  // a byte 26 at the start of a line is no line of its own
        }
        // A carriage return: skip it and a line feed directly after it.
        ++reader.start;
        if (fill(reader) && reader.buffer[reader.start] == '\n') {
            ++reader.start;
        }
        return !reader.failed;
    }
}

bool write_text_line(std::FILE* file, std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        return false;
    }
    return std::fwrite("\r\n", 1, 2, file) == 2;
}
