#include "forecast/model/number_text.h"

#include <charconv>
#include <cmath>

#if defined(__EMSCRIPTEN__)
#include <cstdio>
#include <cstdlib>
#endif

// (emscripten's C++ library has no floating-point to_chars: the page takes the fewest printf
// digits that read back, whole numbers without an exponent.)
std::string number_text(float value) {
    char text[48];
#if defined(__EMSCRIPTEN__)
    if (value == static_cast<float>(static_cast<long long>(value)) && std::fabs(value) < 1e15f) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        return text;
    }
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double{value});
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
#else
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#endif
}
