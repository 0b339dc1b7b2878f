// The time an input file's name gives, MMDDHHZ.50R (102400Z.50R: 24 October, 00 UTC), and the
// calendar it is checked against. The name holds no year; the programs that need one take it
// from their command line or from the series the file belongs to.
#pragma once

#include <optional>
#include <string_view>

struct NameTime {
    int month = 0, day = 0, hour = 0;
};

// The month, day and hour of name (a file name, without its folder): six digits then Z (or z),
// a month 1..12, a day the month has in some year (29 February included) and an hour 0..23.
// Nothing for any other name.
std::optional<NameTime> time_of_name(std::string_view name);

bool is_leap_year(int year);
// The days of month (1..12) in a leap year or another.
int days_in_month(int month, bool leap);

// The English name of month 1..12 ("January"), empty for any other number.
std::string_view calendar_month_name(int month);
