// The frame of one `process` run: the command line and usage screen, the check of the input
// file, the banner, opening and closing the files, the end-of-data line and the closing lines.
//
// Before anything is written the program makes sure the input exists and is a regular file or a
// pipe with a writer (safe_input.h; it is then kept open for the run), that the station table
// can be read, and that the output names neither the input nor the table (by device and inode,
// so another path or a link is caught too); only then does it create the output. The records go
// to a temporary file beside the output, which replaces the output only when the run is
// complete (see safe_output.h). Any failure after that ends the run at once with one line on the
// error stream and a non-zero status, and leaves an existing output file as it was.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

constexpr int EXIT_FILE_FAILURE = 1;

// "-99.9" ten times: the line after the last record.
extern const char* const END_OF_DATA_LINE;

// Runs the program on arguments (without the program's own name), with the station table
// at station_table_path. Progress goes to console, failures to errors. Returns the exit status.
int run_process(const std::vector<std::string>& arguments, const std::string& station_table_path,
                std::FILE* console, std::FILE* errors);
