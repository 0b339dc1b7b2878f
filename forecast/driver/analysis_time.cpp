/*
 * Builds a reference time from a file name and a year, checking the name first, then the year,
 * then the day. The first check that fails writes its reason and returns nothing; on success the
 * reason is left untouched.
 */
#include "forecast/driver/analysis_time.h"

#include "model_grid/analysis_name.h"

int days_in_month(int year, int month) {
    return days_in_month(month, is_leap_year(year));
}

std::optional<ReferenceTime> analysis_time(std::string_view file_name, int year, std::string* why) {
    const size_t slash = file_name.find_last_of('/');
    const std::string_view name =
        slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
    const std::optional<NameTime> named = time_of_name(name);
    if (!named) {
        *why = "the name " + std::string(name) + " gives no analysis time (MMDDHHZ.50R)";
        return std::nullopt;
    }
    if (year <= 0) {
        *why = "the year of " + std::string(name) + " is not known (--year YYYY gives it)";
        return std::nullopt;
    }
    // This check needs a known year, so it follows the year test: 29 February passes for 1996 and
    // is refused for 1995.
    if (named->day > days_in_month(year, named->month)) {
        *why = "the name " + std::string(name) + " gives a day " + std::to_string(year) +
               " does not have";
        return std::nullopt;
    }
    ReferenceTime time;
    time.year = year;
    time.month = named->month;
    time.day = named->day;
    time.hour = named->hour;
    return time;
}
