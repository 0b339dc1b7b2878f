#include "forecast/driver/analysis_time.h"

namespace {

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The two digits at 'at' as a number, -1 when they are not two digits.
int two_digits(std::string_view text, size_t at) {
    if (text.size() < at + 2 || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' ||
        text[at + 1] > '9') {
        return -1;
    }
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

int days_in_month(int year, int month) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}

std::optional<ReferenceTime> analysis_time(std::string_view file_name, int year, std::string* why) {
    const size_t slash = file_name.find_last_of('/');
    const std::string_view name =
        slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
    ReferenceTime time;
    time.month = two_digits(name, 0);
    time.day = two_digits(name, 2);
    time.hour = two_digits(name, 4);
    const bool zulu = name.size() > 6 && (name[6] == 'Z' || name[6] == 'z');
    if (!zulu || time.month < 1 || time.month > 12 || time.day < 1 || time.hour < 0 ||
        time.hour > 23 || time.day > days_in_month(2000, time.month)) {  // any day some year has
        *why = "the name " + std::string(name) + " gives no analysis time (MMDDHHZ.50R)";
        return std::nullopt;
    }
    if (year <= 0) {
        *why = "the year of " + std::string(name) + " is not known (--year YYYY gives it)";
        return std::nullopt;
    }
    if (time.day > days_in_month(year, time.month)) {
        *why = "the name " + std::string(name) + " gives a day " + std::to_string(year) +
               " does not have";
        return std::nullopt;
    }
    time.year = year;
    return time;
}
