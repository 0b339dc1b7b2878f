// The progress line VERIFY keeps on a terminal: one line rewritten in place (after a carriage
// return) as the forecasts are made, and wiped before any other line is written, so that a
// warning or an error starts at the left edge and no piece of the progress is left beside it.
// Where the output is no terminal nothing of the progress is written at all.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

struct ProgressLine {
    bool shown = false;    // the output is a terminal
    size_t on_screen = 0;  // characters of progress now on the line, 0 when none
};

// Puts text in place of the progress on the line (padded to cover a longer earlier one).
void show_progress(ProgressLine& progress, std::ostream& out, const std::string& text);

// Wipes the progress from the line, leaving the cursor at its start.
void clear_progress(ProgressLine& progress, std::ostream& out);

// A whole line (a warning, an error) written after the progress is wiped.
void write_line_after_progress(ProgressLine& progress, std::ostream& out, const std::string& line);
