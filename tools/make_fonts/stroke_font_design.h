// The two 7 x 7 stroke fonts of KOVRA, drawn as text, and the font files made from them.
//
// Each glyph is seven rows of seven characters, '#' a lit cell and '.' a dark one, top row
// first. The strokes keep to rows 1, 4 and 7 and columns 1, 4 and 7 where they can: the
// glyphs are drawn point by point in world units, and on the smaller screens and the four
// panels seven cells shrink to about five pixels, so strokes two cells apart stay apart.
// The same spacing survives the compact digits of the menu bar, which fold columns and rows
// 1-2 and 5-6 together.
//
// File format (letter.d, num.d): 7 lines, line r holding row r of every glyph in order,
// numbers separated by commas; bit b of a number lights column b + 1 (bit 0 leftmost).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace stroke_font_design {

using GlyphDrawing = std::array<const char*, 7>;

struct GlyphSet {
    std::string file_name;  // "letter.d" or "num.d"
    std::string characters; // the character of each glyph, in file order
    std::vector<GlyphDrawing> glyphs;
};

const GlyphSet& letter_glyphs();  // A..Z, then ">"
const GlyphSet& digit_glyphs();   // 1..9, 0, "."

// The row mask of one drawing row: bit c - 1 for every '#' in column c.
int row_mask(const char* row);

// The font file text, CR LF line ends. A drawing that is not 7 x 7 of '#' and '.' is refused.
std::string font_file_text(const GlyphSet& set);

}  // namespace stroke_font_design
