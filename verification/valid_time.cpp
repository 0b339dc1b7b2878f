#include "verification/valid_time.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace {

bool leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int month, bool leap) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

long hour_of_year(const ValidTime& t, bool leap) {
    long days = 0;
    for (int m = 1; m < t.month; ++m) days += days_in_month(m, leap);
    return (days + t.day - 1) * 24 + t.hour;
}

int two_digits(const std::string& text, size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

std::optional<ValidTime> valid_time_from_name(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.size() < 7 || (name[6] != 'Z' && name[6] != 'z'))
        return std::nullopt;
    for (size_t k = 0; k < 6; ++k) {
        if (!std::isdigit(static_cast<unsigned char>(name[k])))
            return std::nullopt;
    }
    if (name.size() > 7 && name[7] != '.')
        return std::nullopt;
    const ValidTime t{two_digits(name, 0), two_digits(name, 2), two_digits(name, 4)};
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > days_in_month(t.month, true) ||
        t.hour > 23) {
        return std::nullopt;
    }
    return t;
}

std::string valid_time_text(const ValidTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02dZ", time.month, time.day, time.hour);
    return text;
}

std::string place_on_time_line(const std::vector<ValidTime>& times, int start,
                               std::optional<int> year, std::vector<long>& hours) {
    hours.clear();
    const bool any_leap_day = std::any_of(
        times.begin(), times.end(), [](const ValidTime& t) { return t.month == 2 && t.day == 29; });
    const bool leap = year ? leap_year(*year) : any_leap_day;
    const bool next_leap = year ? leap_year(*year + 1) : any_leap_day;
    for (const ValidTime& t : times) {
        if (t.month == 2 && t.day == 29 && !leap) {
            return valid_time_text(t) + ": 29 February is not a date of " + std::to_string(*year);
        }
    }
    const long year_hours = (leap ? 366L : 365L) * 24;

    std::vector<long> calendar;
    for (const ValidTime& t : times) calendar.push_back(hour_of_year(t, leap));
    long first = 0;
    if (start >= 0) {
        first = calendar.at(static_cast<size_t>(start));
    } else if (!calendar.empty()) {
        std::vector<long> sorted = calendar;
        std::sort(sorted.begin(), sorted.end());
        long longest = -1;
        for (size_t k = 0; k < sorted.size(); ++k) {
            const long next = k + 1 < sorted.size() ? sorted[k + 1] : sorted[0] + year_hours;
            if (next - sorted[k] > longest) {
                longest = next - sorted[k];
                first = k + 1 < sorted.size() ? sorted[k + 1] : sorted[0];
            }
        }
    }
    for (size_t k = 0; k < times.size(); ++k) {
        if (calendar[k] >= first) {
            hours.push_back(calendar[k]);
        } else {
            hours.push_back(hour_of_year(times[k], next_leap) + year_hours);
        }
    }
    return {};
}
