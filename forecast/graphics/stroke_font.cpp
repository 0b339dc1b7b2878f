// Loading and drawing of the two stroke fonts.
//
// A font file is a run of whole numbers, one per glyph row: all glyphs' row 1 first, then
// all glyphs' row 2, and so on to row 7. Bit b (value 2^b) of a row value lights column
// b + 1; bits above 6 are ignored. The numbers come through the services' item reader, so
// commas, blanks and line ends all separate them.
//
// A glyph cell (c, r) lands at (x + c * sx, y + r * sy) from the pen; in compact mode columns
// and rows 2 and 6 do not advance, folding the 7 x 7 cells onto 5 x 5 points.
#include "forecast/graphics/stroke_font.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "forecast/graphics/whole_numbers.h"

namespace {

constexpr std::string_view LETTER_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ >";

// A number as the error messages quote it: the default form without its sign position's blank.
std::string quoted_number(float value) {
    std::string text = format_number_text(value);
    return text.front() == ' ' ? text.substr(1) : text;
}

// A missing file or a missing or unreadable number comes back from the item reader, which
// names the file and the number's position; a number that is not a whole 16-bit value is
// refused here the same way.
template <size_t N>
void load_font(VirtualPc& pc, const char* operation, const char* file_name,
               std::array<Glyph, N>& glyphs) {
    constexpr int glyph_count = static_cast<int>(N) - 1;
    std::array<std::array<int16_t, GLYPH_SIZE + 1>, N> raw{};  // raw[g][r]
    const int file = open_text_input(pc.files, file_name);
    int position = 0;
    try {
        for (int r = 1; r <= GLYPH_SIZE; ++r) {
            for (int g = 1; g <= glyph_count; ++g) {
                ++position;
                const float value = read_item_number(pc.files, file);
                if (value != std::trunc(value))
                    throw ServiceError(std::string(operation) + ": " + file_name + ": number " +
                                       std::to_string(position) + " is " + quoted_number(value) +
                                       ", not a whole number");
                if (value < -32768.0f || value > 32767.0f)
                    throw ServiceError(std::string(operation) + ": " + file_name + ": number " +
                                       std::to_string(position) + " is " + quoted_number(value) +
                                       ", outside the 16-bit range");
                raw[g][r] = static_cast<int16_t>(value);
            }
        }
    } catch (const ServiceError&) {
        close_file(pc.files, file);
        throw;
    }
    close_file(pc.files, file);
    for (int g = 1; g <= glyph_count; ++g)
        for (int r = 1; r <= GLYPH_SIZE; ++r)
            for (int b = 0; b < GLYPH_SIZE; ++b)
                if (raw[g][r] & (1 << b))
                    glyphs[g].cells[b + 1][r] = true;
}

// The offset of column or row n (1..7) in compact mode: 2 and 6 share the offset before them.
constexpr std::array<int, GLYPH_SIZE + 1> COMPACT_OFFSET = {0, 1, 1, 2, 3, 4, 4, 5};

// colour < 0: the current foreground colour. Cell (c, r) is bit 8 (r - 1) + (c - 1) of the
// dots handed to the screen, at the pen plus the column's and the row's offset.
void draw_glyph(VirtualPc& pc, const Glyph& glyph, int16_t x, int16_t y, float sx, float sy,
                bool compact, int colour) {
    std::array<float, GLYPH_SIZE> xs{}, ys{};
    uint64_t lit = 0;
    float dx = 0, dy = 0;
    for (int n = 1; n <= GLYPH_SIZE; ++n) {
        dx = compact ? static_cast<float>(COMPACT_OFFSET[n]) : dx + sx;
        dy = compact ? static_cast<float>(COMPACT_OFFSET[n]) : dy + sy;
        xs[n - 1] = static_cast<float>(x) + dx;
        ys[n - 1] = static_cast<float>(y) + dy;
    }
    for (int r = 1; r <= GLYPH_SIZE; ++r)
        for (int c = 1; c <= GLYPH_SIZE; ++c)
            if (glyph.cells[c][r])
                lit |= uint64_t{1} << (8 * (r - 1) + (c - 1));
    plot_point_grid(pc, xs, ys, lit, colour < 0 ? pc.text.colour : colour);
}

void move_pen(int16_t& pen, int by) {
    pen = static_cast<int16_t>(pen + by);
}

}  // namespace

void load_letter_font(VirtualPc& pc, StrokeFonts& fonts) {
    load_font(pc, "load_letter_font", "letter.d", fonts.letter_glyphs);
}

void load_digit_font(VirtualPc& pc, StrokeFonts& fonts) {
    load_font(pc, "load_digit_font", "num.d", fonts.digit_glyphs);
}

void draw_text_label(VirtualPc& pc, const StrokeFonts& fonts, int16_t& x, int16_t& y,
                     std::string_view text, float map_layout) {
    constexpr int extra_gap = 2;
    const float step = map_layout == 4 ? 1.5f : 1.0f;
    move_pen(y, 10);
    for (size_t n = 1; n < text.size(); ++n) {
        size_t position = LETTER_ALPHABET.find(text[n]);  // 0-based; npos draws nothing
        if (position != std::string_view::npos && text[n] != ' ') {
            int g = position == 27 ? 27 : static_cast<int>(position) + 1;
            draw_glyph(pc, fonts.letter_glyphs[g], x, y, step, step, false, -1);
        }
        move_pen(x, 6 + extra_gap);
    }
}

NumberLabelSteps number_label_steps(float compact, float map_layout, float screen_mode) {
    NumberLabelSteps steps;
    int extra_gap = 5;
    if (map_layout == 4) {
        steps.sx = steps.sy = 1.5f;
        extra_gap = 9;
    } else if (screen_mode == 2) {
        steps.sy = 1.7f;
    }
    if (compact == 1)
        extra_gap = 0;
    steps.digit_advance = 6 + extra_gap;
    return steps;
}

void draw_number_label(VirtualPc& pc, const StrokeFonts& fonts, int16_t& x, int16_t& y,
                       float compact, float colour, float value, float map_layout,
                       float screen_mode) {
    const NumberLabelSteps steps = number_label_steps(compact, map_layout, screen_mode);
    const bool folded = compact == 1;
    const int drawing_colour = rounded_whole(colour);

    move_pen(x, 7);
    move_pen(y, 10);
    if (value < 0)
        draw_line(pc, static_cast<float>(x - 7), static_cast<float>(y + 3),
                  static_cast<float>(x - 3), static_cast<float>(y + 3), drawing_colour, SOLID_LINE);

    // The default number form without its trailing blank: a sign position, then the digits.
    std::string digits = format_number_text(value);
    if (digits == "-9999")
        digits = " .";

    for (size_t n = 1; n < digits.size(); ++n) {
        char ch = digits[n];
        int g = ch == '.' ? 11 : (ch >= '1' && ch <= '9') ? ch - '0' : 10;
        draw_glyph(pc, fonts.digit_glyphs[g], x, y, steps.sx, steps.sy, folded, drawing_colour);
        move_pen(x, steps.digit_advance);
    }
}
