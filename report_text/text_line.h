// How the report programs read and write their text files.
//
// A line ends at a carriage return (13), at a line feed (10), or at the pair CR LF, which is one
// line end: files of the old desk (CR, CR LF) and of Linux machines (LF) read alike. A byte 26
// ends the file. A line is read into a text of at most 255 characters: a longer line is cut
// there and the rest of it, up to its line end, skipped. A last line without a line end is
// still a line. Output lines end with carriage return and line feed.
//
// Reading goes through a large buffer of its own, so a file is read in few system calls.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t MAX_TEXT_LINE = 255;

struct TextLineReader {
    std::FILE* file = nullptr;
    std::vector<char> buffer;
    size_t start = 0;     // next unread byte of buffer
    size_t end = 0;       // bytes of buffer filled
    bool at_end = false;  // end of file or byte 26 reached
    bool failed = false;  // a read error (errno kept in error_number)
    int error_number = 0;
    // Where the next CR and LF at or after start stand in buffer (end: none there), so that a
    // file without one of them is not searched to the end of the buffer for every line.
    size_t next_carriage_return = NOT_SEARCHED;
    size_t next_line_feed = NOT_SEARCHED;
    static constexpr size_t NOT_SEARCHED = static_cast<size_t>(-1);
};

// Reader over an open file (not closed by the reader).
TextLineReader make_text_line_reader(std::FILE* file);

// Reads the next line into line (without its end); false when the file has no more lines,
// or when reading failed (then reader.failed is set).
bool read_text_line(TextLineReader& reader, std::string& line);

// Writes text and CR LF; false when the write failed.
bool write_text_line(std::FILE* file, std::string_view text);
