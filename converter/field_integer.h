// Numeric fields and column texts of the report and station-table lines.
//
// Every number `process` reads goes through field_integer: leading spaces are skipped, then an
// optional sign, then decimal digits to the end of the field. Anything else in the field (a
// trailing space, a letter, "/", a sign with no digits) makes the field read as 0, and so does
// a value outside the 16-bit signed range. Columns are counted from 1 and may reach past the
// end of a text: a field is then taken as far as the text goes, possibly empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

int16_t field_integer(std::string_view field);

// Characters first..last (1-based, inclusive) of text, as far as text reaches.
std::string_view text_columns(std::string_view text, size_t first, size_t last);

// Character at column (1-based), or 0 when text is shorter.
char text_column(std::string_view text, size_t column);

// Appends addition to text without letting text grow past limit characters.
void append_limited(std::string& text, std::string_view addition, size_t limit);
