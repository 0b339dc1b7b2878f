// Reading a decimal number text as a double, rounded correctly: std::from_chars where the C++
// library has it for floating point, else the C library's strtod, which rounds correctly too
// (emscripten's libc++ has no floating-point from_chars). The text is a checked decimal
// number: an optional minus sign, digits with at most one point, an optional exponent.
#pragma once

#include <string>

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cstdlib>
#else
#include <charconv>
#endif

// False when the whole text is not a number (value left as it was); a value beyond the range
// of a double is false too.
inline bool read_decimal_text(const std::string& text, double& value) {
#if defined(__EMSCRIPTEN__)
    // The page runs in the "C" locale, whose decimal point is '.'.
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE)
        return false;
    value = parsed;
    return true;
#else
    double parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = parsed;
    return true;
#endif
}
