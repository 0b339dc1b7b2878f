#include "forecast/driver/input_file_name.h"

#include <cctype>
#include <cmath>

MonthNames make_month_names() {
    return {"",      " January", " February",  " March",   " April",    " May",     " June",
            " July", " August",  " September", " October", " November", " December"};
}

std::string month_name(const MonthNames& names, float month) {
    if (!(month >= 1 && month <= 12) || month != std::floor(month)) {
        return "";
    }
    return names[static_cast<size_t>(month)];
}

namespace {

// The numeric value of a short text the way the answer lines read numbers: leading blanks
// skipped, an optional sign, then digits and one decimal point as far as they go.
float leading_number(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    float sign = 1;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        sign = text[at] == '-' ? -1.0f : 1.0f;
        ++at;
    }
    double value = 0;
    double scale = 0;  // 0 before the decimal point, then the place value of the next digit
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && scale == 0) {
            scale = 0.1;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else {
            break;
        }
    }
    return sign * static_cast<float>(value);
}

std::string_view part(std::string_view name, size_t first, size_t count) {
    if (first >= name.size()) {
        return {};
    }
    return name.substr(first, count);
}

}  // namespace

InputDate cut_input_file_name(std::string_view name) {
    InputDate date;
    date.month = leading_number(part(name, 0, 2));
    date.day_text = std::string(part(name, 2, 2));
    date.time_text = " " + std::string(part(name, 4, 3));
    return date;
}
