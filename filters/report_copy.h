// One pass of a report filter over a file, shared by VELDRIX and RAOB.
//
// The input file is opened first; an input that is a directory, a device or a FIFO with no
// writer (safe_input.h), or an output name that leads to the input file itself (through any path or
// link: same device and inode), is refused before the output file is created, so a mistaken command
// line never destroys the input. The output is then written through a temporary file beside it
// (safe_output.h) and every input line, read with read_text_line, is filtered and written with a CR
// LF end, in order. The console shows the progress line and one more dot after every 11th line. Any
// failure to open, read, write or close a file ends the copy with one line on standard error that
// names the file and the cause; the temporary file is then removed and an existing output file left
// as it was.
#pragma once

#include <string>
#include <string_view>

// The filtering of one line in place; context is the filter's own state.
struct ReportLineFilter {
    void (*filter_line)(std::string& line, void* context) = nullptr;
    void* context = nullptr;
};

// Lines between two progress dots.
constexpr int LINES_PER_DOT = 11;

// Copies inputfilespec into outputfilespec through filter, with the progress and closing lines
// on standard output. Returns the exit status: 0, or 1 after a file failure (program_name
// begins the error line).
int copy_reports(std::string_view program_name, const std::string& inputfilespec,
                 const std::string& outputfilespec, ReportLineFilter filter);

// Writes text to standard output as it stands.
void put_console_lines(std::string_view text);
