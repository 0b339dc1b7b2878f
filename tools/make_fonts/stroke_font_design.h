// The two 7 x 7 stroke fonts of KOVRA, drawn as text, and the font files made from them.
//
// Each glyph is seven rows of seven characters, '#' a lit cell and '.' a dark one, top row
// first. KOVRA draws the glyphs point by point in world units; on the full-size maps and the
// four panels seven cells become four or five pixels, so two cells that lie next to each other
// or one apart can land on neighbouring pixels. Strokes are therefore kept three cells apart
// (rows and columns 1, 4 and 7, with diagonals between them), which leaves a dark pixel
// between them wherever the glyph falls. The digits are close to seven-segment shapes. The
// compact digits of the menu bar fold 1, 4, 7 onto 1, 3, 5 and keep the same gaps.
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
    std::string file_name;   // "letter.d" or "num.d"
    std::string characters;  // the character of each glyph, in file order
    std::vector<GlyphDrawing> glyphs;
};

const GlyphSet& letter_glyphs();  // A..Z, then ">"
const GlyphSet& digit_glyphs();   // 1..9, 0, "."

// The row mask of one drawing row: bit c - 1 for every '#' in column c.
int row_mask(const char* row);

// The font file text, CR LF line ends. A drawing that is not 7 x 7 of '#' and '.' is refused.
std::string font_file_text(const GlyphSet& set);

}  // namespace stroke_font_design
