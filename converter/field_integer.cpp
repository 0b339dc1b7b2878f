/*
 * Reads numbers and column ranges from fixed-column text without failing: bad input gives 0 or an
 * empty view.
 */
#include "converter/field_integer.h"

int16_t field_integer(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && field[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    if (i == field.size()) {
        return 0;  // empty, blanks only, or a sign alone
    }
    int32_t value = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + (c - '0');
        // Testing after each digit keeps value far from int32 overflow. 32768 itself must pass
        // here because "-32768" is valid; "+32768" is turned away after the sign is applied.
        if (value > 32768) {
            return 0;  // beyond 16 bits
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT16_MAX) {
        return 0;
    }
    return static_cast<int16_t>(value);
}

std::string_view text_columns(std::string_view text, size_t first, size_t last) {
    if (first == 0 || first > text.size() || last < first) {
        return {};
    }
    // substr stops at the end of the text: columns 4 to 9 of "ABCDE" give "DE".
    return text.substr(first - 1, last - first + 1);
}

char text_column(std::string_view text, size_t column) {
    if (column == 0 || column > text.size()) {
        return 0;
    }
    return text[column - 1];
}

void append_limited(std::string& text, std::string_view addition, size_t limit) {
    // Without this test the unsigned limit - text.size() could wrap to a huge count.
    if (text.size() >= limit) {
        return;
    }
    text.append(addition.substr(0, limit - text.size()));
}
