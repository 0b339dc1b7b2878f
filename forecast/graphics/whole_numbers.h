// The two rules by which the graphics turn single-precision values into whole numbers.
//
// "Rounded to the nearest whole number" rounds halves to the even neighbour (std::nearbyint in
// the default rounding mode), the rule the services use for world-to-pixel positions.
// The "whole-number part" of a value is taken toward zero, so -57.3 becomes -57.
//
// Pen positions are 16-bit integers: a rounded value is kept to its low 16 bits, as a 16-bit
// store would keep it.
#pragma once

#include <cmath>
#include <cstdint>

inline int rounded_whole(double value) {
    double r = std::nearbyint(value);
    if (!(r >= -2147483648.0))
        return INT32_MIN;  // also catches NaN
    if (r > 2147483647.0)
        return INT32_MAX;
    return static_cast<int>(r);
}

inline int16_t rounded_pen(double value) {
    return static_cast<int16_t>(rounded_whole(value));
}

inline float whole_part(float value) {
    return std::trunc(value);
}
