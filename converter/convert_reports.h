// The scan of the input file: every line is cleaned and searched for "TTAA"; a report found
// is announced on the console, its station looked up, and, when its hour passes the window,
// its two continuation lines are taken and its 500-hPa record written if the station is known.
#pragma once

#include "converter/hour_window.h"
#include "converter/station_table.h"
#include "report_text/text_line.h"

#include <cstdio>
#include <string>

// Everything one run of `process` works on between opening and closing its files.
struct ConverterRun {
    std::string input_path;
    std::string output_path;
    HourWindow hour_window = HourWindow::every_hour;
    TextLineReader input;          // over the open input file
    std::FILE* output = nullptr;   // the open output file
    std::FILE* console = nullptr;  // progress lines
    std::FILE* errors = nullptr;   // a line for each report that cannot be written as a record
    StationTable station_table;
};

// Reads the input to its end and writes the records. Throws FileError on a read or write
// failure of the input, the output or the station table.
void convert_reports(ConverterRun& run);

// Writes text and CR LF to the console.
void write_console_line(std::FILE* console, std::string_view text);
