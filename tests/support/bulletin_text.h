// The real bulletins in the shared data folder have LF line ends; the data line they stand for
// delivered CR LF, which is what the report programs read. Tests turn them into that form.
#pragma once

#include <string>

inline std::string with_crlf(const std::string& text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}
