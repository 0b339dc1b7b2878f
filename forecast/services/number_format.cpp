// Numbers as text, the way the old BASIC printed single-precision values.
//
// Default form: a sign position (blank or "-"), the digits, one trailing blank. The value is
// rounded to 7 significant digits and trailing zeros are dropped. It is written without an
// exponent when that takes at most 7 digit positions (zeros between the point and the first
// significant digit count): 564 -> " 564 ", 2.5 -> " 2.5 ", 0.5 -> " .5 " (no zero before the
// point), 0 -> " 0 ", 1e-7 -> " .0000001 ", 1234567 -> " 1234567 ". Otherwise it is written as
// one digit, the other significant digits after a point, "E", the exponent's sign and at least
// two exponent digits: 12345678 -> " 1.234568E+07 ", 1e-8 -> " 1E-08 ". Minus zero is " 0 ".
//
// Picture form ("##.#"): the value rounded to the picture's decimals with std::nearbyint
// (halves to even), right-aligned in the # positions; a "-" takes one of the positions before
// the point; a zero stands before the point when a position is free (0.5 -> " 0.5"). A value
// too wide for the picture is written whole, in as many positions as it needs, after a "%".
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "forecast/services/number_format.h"
#include "forecast/services/service_error.h"

std::string format_number_text(float value) {
    if (std::isnan(value))
        return " NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : " Inf";
    std::string sign = value < 0 ? "-" : " ";
    if (value == 0)
        return " 0";
    // A whole number of at most seven digits comes out of the rules below as its own digits;
    // counts and contour levels are such numbers, and printf is slow for them.
    if (std::fabs(value) < 1e7f && value == std::trunc(value)) {
        char digits[8];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, static_cast<long>(std::fabs(value)));
        return sign.append(digits, end.ptr);
    }
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", std::fabs(double(value)));
    // scientific: "d.dddddde+XX"
    std::string digits;
    digits += scientific[0];
    digits.append(scientific + 2, 6);
    int exponent = std::atoi(scientific + 9);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int count = static_cast<int>(digits.size());
    std::string text;
    if (exponent >= 0 && exponent <= 6) {
        if (count <= exponent + 1) {
            text = digits + std::string(exponent + 1 - count, '0');
        } else {
            text = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
        }
    } else if (exponent < 0 && (-exponent - 1) + count <= 7) {
        text = "." + std::string(-exponent - 1, '0') + digits;
    } else {
        text = digits.substr(0, 1);
        if (count > 1)
            text += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text += tail;
    }
    return sign + text;
}

std::string format_number(float value) {
    return format_number_text(value) + " ";
}

std::string format_number(float value, std::string_view picture) {
    int before = 0, after = 0;
    bool point = false;
    for (char ch : picture) {
        if (ch == '#') {
            (point ? after : before) += 1;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            throw ServiceError("put_number: the picture \"" + std::string(picture) +
                               "\" holds a character other than # and one point");
        }
    }
    if (before + after == 0) {
        throw ServiceError("put_number: the picture \"" + std::string(picture) +
                           "\" has no digit positions");
    }
    if (!std::isfinite(value)) {
        return "%" + format_number_text(value).substr(value < 0 ? 0 : 1);
    }
    double scaled = std::nearbyint(std::fabs(double(value)) * std::pow(10.0, after));
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", scaled);
    std::string all = digits;
    if (static_cast<int>(all.size()) <= after)
        all = std::string(after + 1 - all.size(), '0') + all;
    std::string whole = all.substr(0, all.size() - after);
    std::string fraction = all.substr(all.size() - after);
    bool negative = value < 0 && scaled != 0;
    if (whole == "0" && before == 0)
        whole.clear();  // "#.#"-style pictures without room: ".5"
    std::string body = (negative ? "-" : "") + whole;
    if (static_cast<int>(body.size()) > before && whole == "0")
        body = negative ? "-" : "";
    std::string tail = point ? "." + fraction : "";
    if (static_cast<int>(body.size()) > before)
        return "%" + body + tail;
    return std::string(before - body.size(), ' ') + body + tail;
}
