#include "report_text/text_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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
    reader.next_carriage_return = TextLineReader::NOT_SEARCHED;
    reader.next_line_feed = TextLineReader::NOT_SEARCHED;
    reader.end = std::fread(reader.buffer.data(), 1, reader.buffer.size(), reader.file);
    if (reader.end == 0) {
        if (std::ferror(reader.file)) {
            reader.failed = true;
            reader.error_number = errno;
        }
        reader.at_end = true;
        return false;
    }
    // Nothing after a byte 26 belongs to the file: the buffer ends there.
    const void* mark = std::memchr(reader.buffer.data(), END_OF_FILE_MARK, reader.end);
    if (mark != nullptr) {
        reader.end = static_cast<size_t>(static_cast<const char*>(mark) - reader.buffer.data());
        reader.at_end = true;
    }
    return reader.start < reader.end;
}

// The position of the next byte c at or after reader.start, reader.end when there is none;
// cached is the answer of an earlier search in the same buffer.
size_t next_byte(const TextLineReader& reader, size_t& cached, char c) {
    if (cached == TextLineReader::NOT_SEARCHED || cached < reader.start) {
        const char* data = reader.buffer.data();
        const void* found = std::memchr(data + reader.start, c, reader.end - reader.start);
        cached = found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - data)
                                  : reader.end;
    }
    return cached;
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
        const char* data = reader.buffer.data();
        const size_t i = std::min(next_byte(reader, reader.next_carriage_return, '\r'),
                                  next_byte(reader, reader.next_line_feed, '\n'));
        if (line.size() < MAX_TEXT_LINE) {
            size_t take = std::min(i - reader.start, MAX_TEXT_LINE - line.size());
            line.append(data + reader.start, take);
        }
        consumed = consumed || i > reader.start;
        reader.start = i;
        if (i == reader.end) {
            // The line goes on in the next buffer, or ends with the file without a line end
            // (a byte 26 at the start of a line is no line of its own).
            if (!fill(reader)) {
                return consumed && !reader.failed;
            }
            continue;
        }
        // A line end: a LF, or a CR with a LF directly after it skipped too.
        ++reader.start;
        if (data[i] == '\r' && fill(reader) && reader.buffer[reader.start] == '\n') {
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
