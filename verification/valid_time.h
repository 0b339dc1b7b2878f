// Valid times of analyses from their file names.
//
// An analysis file is named after its valid time, MMDDHHZ (month, day, hour UTC, a "Z"), with
// any extension: "010512Z.50R" is valid on 5 January at 12 UTC. The names carry no year, so
// the times of a set of files are placed on one time line as follows: the set starts at the
// given first file, or (for a folder) at the first file after the longest gap of the calendar
// year, so a series that runs from late December into January starts in December; files
// earlier in the calendar than the start belong to the next year. The start year is the one
// given (--year), the times after the year end lie in the year after it, and 29 February is a
// date of the year it falls in; without a year, a year holds 29 February exactly when a file
// of it is dated on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ValidTime {
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;   // 0..23, UTC
};

// The time of a file name (the folder part and extension ignored), or nothing when the name
// does not begin with seven characters MMDDHHZ ("z" also accepted) of a possible date.
std::optional<ValidTime> valid_time_from_name(const std::string& path);

// "MMDDHHZ".
std::string valid_time_text(const ValidTime& time);

// Hours of each time on one time line (0 = 1 January 00 UTC of the start year). start is the
// index of the first time, or -1 to take the first after the longest gap. Returns an empty
// text, or a message when a date is not one of the year it falls in (29 February of the year
// given, or of the next, when that is not a leap year).
std::string place_on_time_line(const std::vector<ValidTime>& times, int start,
                               std::optional<int> year, std::vector<long>& hours);
