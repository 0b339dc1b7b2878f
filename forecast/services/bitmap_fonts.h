// The three bitmap fonts of the graphics screens: 8 x 8 (mode 2), 8 x 14 (mode 9) and
// 8 x 16 (mode 12), printable ASCII 32..126 only. Each glyph is `height` bytes, one a pixel row
// from the top, the leftmost pixel in bit 7.
#pragma once

#include <cstdint>

struct BitmapFont {
    int height;           // pixels
    const uint8_t* rows;  // 95 glyphs of `height` bytes, character 32 first
};

extern const BitmapFont FONT_8X8;
extern const BitmapFont FONT_8X14;
extern const BitmapFont FONT_8X16;

// The row bytes of one character's glyph; characters outside 32..126 get the blank glyph.
inline const uint8_t* glyph_rows(const BitmapFont& font, char ch) {
    int code = static_cast<unsigned char>(ch);
    if (code < 32 || code > 126)
        code = 32;
    return font.rows + static_cast<long>(code - 32) * font.height;
}
