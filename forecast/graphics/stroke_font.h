// The maps' own lettering: two 7 x 7 bitmap fonts read at start-up from "letter.d" (A..Z and
// ">") and "num.d" (the digits and the decimal point), drawn point by point in world
// coordinates so that the lettering scales with the map window.
//
// Both drawing operations move the caller's pen, two 16-bit integers held by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "forecast/services/virtual_pc.h"

constexpr int GLYPH_SIZE = 7;      // cells across and down
constexpr int LETTER_GLYPHS = 27;  // 1..26 = A..Z, 27 = ">"
constexpr int DIGIT_GLYPHS = 11;   // 1..9 = digits 1..9, 10 = digit 0, 11 = "."

// cells[c][r]: column c = 1..7 from the left, row r = 1..7 from the top; index 0 is spare.
struct Glyph {
    std::array<std::array<bool, GLYPH_SIZE + 1>, GLYPH_SIZE + 1> cells{};
};

// Both tables are filled once at start-up and only read afterwards; entries 1.. are used.
struct StrokeFonts {
    std::array<Glyph, LETTER_GLYPHS + 1> letter_glyphs{};
    std::array<Glyph, DIGIT_GLYPHS + 1> digit_glyphs{};
};

// Read "letter.d" (189 whole numbers) and "num.d" (77) from the run's directory through the
// item reader. A missing file, a file with too few numbers, or a number that is not a whole
// 16-bit value is a ServiceError naming the file and the position of the number.
void load_letter_font(VirtualPc& pc, StrokeFonts& fonts);
void load_digit_font(VirtualPc& pc, StrokeFonts& fonts);

// Draws text from its second character on (the first is a placeholder), in the current
// foreground colour, 1.5 times larger when map_layout is 4. Moves the pen: y by 10, x by 8
// for every character after the first, blanks included.
void draw_text_label(VirtualPc& pc, const StrokeFonts& fonts, int16_t& x, int16_t& y,
                     std::string_view text, float map_layout);

// How draw_number_label steps: world units per glyph cell across (sx) and down (sy), and the
// units after each digit (6 plus the extra gap): 1 x 1 and 11 apart; 1 x 1.7 on the 640 x 200
// screen; 1.5 times and 15 apart on a four-panel display; compact digits follow one another
// 6 apart.
struct NumberLabelSteps {
    float sx = 1, sy = 1;
    int digit_advance = 11;
};
NumberLabelSteps number_label_steps(float compact, float map_layout, float screen_mode);

// Writes value in the default number form: a minus stroke for a negative value, a dot for
// the missing value -9999, digits 11 units apart (15 on a four-panel display, 6 compact).
// compact 1 asks for the folded 5 x 5 digits; colour is rounded to the nearest whole number.
// Moves the pen: x by 7 and then by one digit step per character after the sign, y by 10.
void draw_number_label(VirtualPc& pc, const StrokeFonts& fonts, int16_t& x, int16_t& y,
                       float compact, float colour, float value, float map_layout,
                       float screen_mode);
