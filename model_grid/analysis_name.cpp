/*
 * Turns the leading MMDDHHZ of a file name into a checked time, and holds the calendar rules for
 * that check. time_of_name tests length and digits before two_digits reads them, since that helper
 * checks nothing itself.
 */
#include "model_grid/analysis_name.h"

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int two_digits(std::string_view text, size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int month, bool leap) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

std::string_view calendar_month_name(int month) {
    constexpr std::string_view NAMES[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    return month >= 1 && month <= 12 ? NAMES[month - 1] : std::string_view();
}

std::optional<NameTime> time_of_name(std::string_view name) {
    // The length test comes first so that name[6] exists; whatever follows the Z is ignored.
    if (name.size() < 7 || (name[6] != 'Z' && name[6] != 'z'))
        return std::nullopt;
    for (size_t k = 0; k < 6; ++k) {
        if (!is_digit(name[k]))
            return std::nullopt;
    }
    const NameTime t{two_digits(name, 0), two_digits(name, 2), two_digits(name, 4)};
    // The month is tested before days_in_month uses it as an index. Without a year, February gets
    // 29 days: 022900Z passes, 023000Z does not.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > days_in_month(t.month, true) ||
        t.hour > 23)
        return std::nullopt;
    return t;
}
