/*
 * Finds when a forecast map is valid by adding its hours to the analysis time in the input file's
 * name, and words the result for a title. Without a year it does the sum in both a leap and a
 * common year and compares the two.
 */
#include "forecast/driver/valid_time.h"

#include <cstdio>

#include "forecast/driver/analysis_time.h"

namespace {

ReferenceTime add_hours(ReferenceTime time, int hours) {
    time.hour += hours;
    while (time.hour >= 24) {
        time.hour -= 24;
        // The raised day is held against the month it is still in: 28 February 2001 at 23Z plus 1
        // hour gives day 29 of 28, hence 1 March 00Z.
        if (++time.day > days_in_month(time.year, time.month)) {
            time.day = 1;
            if (++time.month > 12) {
                time.month = 1;
                ++time.year;
            }
        }
    }
    return time;
}

// The year is left out because the two times compared start from 2000 and 2001.
bool same_time(const ReferenceTime& a, const ReferenceTime& b) {
    return a.month == b.month && a.day == b.day && a.hour == b.hour;
}

}  // namespace

std::optional<ReferenceTime> valid_time(std::string_view file_name, int year, int hours) {
    std::string why;
    if (year > 0) {
        const std::optional<ReferenceTime> analysis = analysis_time(file_name, year, &why);
        if (!analysis) {
            return std::nullopt;
        }
        return add_hours(*analysis, hours);
    }
    // The year unknown: the time in a leap year and in a common one, known when they agree or
    // when only one of them has the name's day (29 February).
    const std::optional<ReferenceTime> leap = analysis_time(file_name, 2000, &why);
    const std::optional<ReferenceTime> common = analysis_time(file_name, 2001, &why);
    if (!leap) {
        return std::nullopt;
    }
    ReferenceTime time = add_hours(*leap, hours);
    if (common && !same_time(time, add_hours(*common, hours))) {
        return std::nullopt;
    }
    // 2000 only supplied a calendar, so its year must not reach the caller.
    time.year = 0;
    return time;
}

std::string valid_time_text(const ReferenceTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "valid %02d/%02dZ", time.day, time.hour);
    return text;
}
