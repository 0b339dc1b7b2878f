// The analysis date that a model input file carries in its name, and the month names that
// titles show after the day.
//
// Names look like "102400Z.50R": characters 1 and 2 the month, 3 and 4 the day, 5 to 7 the
// time text. Nothing checks that form: a name is only cut at these positions, so a short name
// gives short or empty parts and a name that does not start with a number gives month 0.
#pragma once

#include <array>
#include <string>
#include <string_view>

// Index 0 stays empty; 1..12 hold " January" .. " December", each with its leading blank.
using MonthNames = std::array<std::string, 13>;
MonthNames make_month_names();

// The month name for a month number; no name (an empty text) for anything but 1..12.
std::string month_name(const MonthNames& names, float month);

struct InputDate {
    float month = 0;              // characters 1 and 2 read as a number, 0 when they are none
    std::string day_text;         // characters 3 and 4
    std::string time_text = " ";  // a blank, then characters 5 to 7
};
InputDate cut_input_file_name(std::string_view name);
