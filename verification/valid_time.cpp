#include "verification/valid_time.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "model_grid/analysis_name.h"

namespace {

long hour_of_year(const ValidTime& t, bool leap) {
    long days = 0;
    for (int m = 1; m < t.month; ++m) days += days_in_month(m, leap);
    return (days + t.day - 1) * 24 + t.hour;
}

}  // namespace

std::optional<ValidTime> valid_time_from_name(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const std::optional<NameTime> t = time_of_name(name);
    // The series' files are named MMDDHHZ exactly, or MMDDHHZ.<ending>.
    if (!t || (name.size() > 7 && name[7] != '.'))
        return std::nullopt;
    return ValidTime{t->month, t->day, t->hour};
}

std::string valid_time_text(const ValidTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02dZ", time.month, time.day, time.hour);
    return text;
}

std::string place_on_time_line(const std::vector<ValidTime>& times, int start,
                               std::optional<int> year, std::vector<long>& hours) {
    hours.clear();
    const auto leap_day = [](const ValidTime& t) { return t.month == 2 && t.day == 29; };
    // The first time: the one given, else the first after the longest gap of the calendar year
    // (of the year given, else of a leap year exactly when a time falls on 29 February).
    size_t first_index = 0;
    if (start >= 0) {
        first_index = static_cast<size_t>(start);
    } else if (!times.empty()) {
        const bool leap =
            year ? is_leap_year(*year) : std::any_of(times.begin(), times.end(), leap_day);
        std::vector<size_t> sorted(times.size());
        for (size_t k = 0; k < sorted.size(); ++k) sorted[k] = k;
        const auto calendar = [&](size_t k) { return hour_of_year(times[k], leap); };
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](size_t a, size_t b) { return calendar(a) < calendar(b); });
        const long year_hours = (leap ? 366L : 365L) * 24;
        long longest = -1;
        for (size_t k = 0; k < sorted.size(); ++k) {
            const size_t next = k + 1 < sorted.size() ? sorted[k + 1] : sorted[0];
            const long gap =
                calendar(next) - calendar(sorted[k]) + (k + 1 < sorted.size() ? 0 : year_hours);
            if (gap > longest) {
                longest = gap;
                first_index = next;
            }
        }
    }
    // Calendar order with 29 February in its place decides which times lie after the year end.
    std::vector<long> order;
    for (const ValidTime& t : times) order.push_back(hour_of_year(t, true));
    const long first = order.empty() ? 0 : order.at(first_index);
    const auto in_next_year = [&](size_t k) { return order[k] < first; };

    // Each year is the one given (and the next), else a leap year exactly when a time falls on
    // its 29 February.
    bool leap = false, next_leap = false;
    for (size_t k = 0; k < times.size(); ++k) {
        if (leap_day(times[k]))
            (in_next_year(k) ? next_leap : leap) = true;
    }
    if (year) {
        for (size_t k = 0; k < times.size(); ++k) {
            const int its_year = *year + (in_next_year(k) ? 1 : 0);
            if (leap_day(times[k]) && !is_leap_year(its_year)) {
                return valid_time_text(times[k]) + ": 29 February is not a date of " +
                       std::to_string(its_year);
            }
        }
        leap = is_leap_year(*year);
        next_leap = is_leap_year(*year + 1);
    }
    const long year_hours = (leap ? 366L : 365L) * 24;
    for (size_t k = 0; k < times.size(); ++k) {
        hours.push_back(in_next_year(k) ? hour_of_year(times[k], next_leap) + year_hours
                                        : hour_of_year(times[k], leap));
    }
    return {};
}
