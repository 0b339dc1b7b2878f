// The stroke fonts: loading through the item reader, and the lettering on the screen. The
// drawing tests use fonts whose glyph g shows the bits of g in its row 1 and a full row 7.
#include "forecast/graphics/stroke_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/graphics/graphics_fixture.h"

namespace {

// rows[r - 1][g - 1]: the row values of a font file.
std::vector<std::vector<int>> blank_rows(int glyph_count) {
    return std::vector<std::vector<int>>(7, std::vector<int>(glyph_count, 0));
}

std::string load_error(const std::filesystem::path& folder, bool letters) {
    VirtualPc pc;
    start_screen(pc, 12, folder);
    StrokeFonts fonts;
    try {
        if (letters)
            load_letter_font(pc, fonts);
        else
            load_digit_font(pc, fonts);
    } catch (const ServiceError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(GraphicsFontLoading, RowValuesLightTheirColumns) {
    auto folder = scratch_folder("font-rows");
    auto rows = blank_rows(11);
    const int zero[7] = {62, 65, 65, 65, 65, 65, 62};
    for (int r = 0; r < 7; ++r) rows[r][9] = zero[r];  // glyph 10, the digit 0
    rows[0][0] = 129;                                  // glyph 1 row 1: only bit 0 counts
    rows[6][10] = 127;                                 // glyph 11 row 7: the whole row
    write_font_file(folder / "NUM.D", rows, 5, ", ");  // any letter case, any spread
    VirtualPc pc;
    start_screen(pc, 12, folder);
    StrokeFonts fonts;
    load_digit_font(pc, fonts);

    const Glyph& g0 = fonts.digit_glyphs[10];
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 7; ++c) {
            bool edge_row = r == 1 || r == 7;
            bool expected = edge_row ? (c >= 2 && c <= 6) : (c == 1 || c == 7);
            EXPECT_EQ(g0.cells[c][r], expected) << "column " << c << " row " << r;
        }
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(fonts.digit_glyphs[1].cells[c][1], c == 1) << c;
        EXPECT_TRUE(fonts.digit_glyphs[11].cells[c][7]) << c;
        EXPECT_FALSE(fonts.digit_glyphs[11].cells[c][6]) << c;
    }
}

TEST(GraphicsFontLoading, LetterFileIsReadRowByRowAcrossTheGlyphs) {
    auto folder = scratch_folder("font-letters");
    auto rows = blank_rows(27);
    rows[2][13] = 1;   // row 3 of glyph 14 (N): column 1
    rows[6][26] = 64;  // row 7 of glyph 27 (">"): column 7
    write_font_file(folder / "letter.d", rows, 27, " ");
    VirtualPc pc;
    start_screen(pc, 12, folder);
    StrokeFonts fonts;
    load_letter_font(pc, fonts);
    EXPECT_TRUE(fonts.letter_glyphs[14].cells[1][3]);
    EXPECT_TRUE(fonts.letter_glyphs[27].cells[7][7]);
    int lit = 0;
    for (const Glyph& g : fonts.letter_glyphs)
        for (const auto& column : g.cells)
            for (bool cell : column) lit += cell;
    EXPECT_EQ(lit, 2);
}

TEST(GraphicsFontLoading, BadFilesStopWithTheFileAndThePosition) {
    auto missing = scratch_folder("font-missing");
    EXPECT_NE(load_error(missing, true).find("letter.d"), std::string::npos);

    auto short_file = scratch_folder("font-short");
    auto rows = blank_rows(11);
    rows[6].pop_back();  // 76 numbers of 77
    write_font_file(short_file / "num.d", rows, 11, ",");
    std::string message = load_error(short_file, false);
    EXPECT_NE(message.find("num.d"), std::string::npos) << message;
    EXPECT_NE(message.find("77"), std::string::npos) << message;

    auto fraction = scratch_folder("font-fraction");
    std::filesystem::path path = fraction / "num.d";
    {
        std::ofstream out(path);
        out << "1,2,3,4,2.5";
        for (int n = 6; n <= 77; ++n) out << ",0";
    }
    message = load_error(fraction, false);
    EXPECT_NE(message.find("num.d"), std::string::npos) << message;
    EXPECT_EQ(message, "load_digit_font: num.d: number 5 is 2.5, not a whole number");

    auto words = scratch_folder("font-words");
    {
        std::ofstream out(words / "num.d");
        out << "1,2,A";
    }
    message = load_error(words, false);
    EXPECT_NE(message.find("num.d"), std::string::npos) << message;
    EXPECT_NE(message.find("3"), std::string::npos) << message;

    auto too_large = scratch_folder("font-too-large");
    {
        std::ofstream out(too_large / "letter.d");
        out << "40000";
    }
    EXPECT_EQ(load_error(too_large, true),
              "load_letter_font: letter.d: number 1 is 40000, outside the 16-bit range");
}

struct NumberCase {
    float value;
    std::vector<int> glyphs;  // glyph numbers 11 units apart from x + 7
    bool minus;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.value;
}

class GraphicsNumberLabel : public testing::TestWithParam<NumberCase> {};

TEST_P(GraphicsNumberLabel, DrawsTheDigitsOfTheDefaultNumberForm) {
    const NumberCase& c = GetParam();
    VirtualPc pc;
    start_screen(pc, 12);
    StrokeFonts fonts = identifiable_fonts();
    int16_t x = 100, y = 100;
    draw_number_label(pc, fonts, x, y, 2, 13, c.value, 1, 12);
    for (size_t n = 0; n < c.glyphs.size(); ++n)
        EXPECT_EQ(glyph_at(pc, 108 + 11 * static_cast<int>(n), 111), c.glyphs[n]) << n;
    EXPECT_EQ(glyph_at(pc, 108 + 11 * static_cast<int>(c.glyphs.size()), 111), 0);
    for (int sx = 100; sx <= 104; ++sx) EXPECT_EQ(read_point(pc, sx, 113), c.minus ? 13 : 0) << sx;
    EXPECT_EQ(read_point(pc, 105, 113), 0);
    EXPECT_EQ(x, 107 + 11 * static_cast<int>(c.glyphs.size()));
    EXPECT_EQ(y, 110);
}

INSTANTIATE_TEST_SUITE_P(Values, GraphicsNumberLabel,
                         testing::Values(NumberCase{564, {5, 6, 4}, false},
                                         NumberCase{0, {10}, false}, NumberCase{-12, {1, 2}, true},
                                         NumberCase{2.5f, {2, 11, 5}, false},
                                         NumberCase{-9999, {11}, true},
                                         NumberCase{20, {2, 10}, false},
                                         // " 1E+08": the exponent's letter and sign draw zeros
                                         NumberCase{1e8f, {1, 10, 10, 10, 8}, false}));

TEST(GraphicsNumberLabelSpacing, StepsAndGapsByLayoutScreenAndCompactMode) {
    struct Row {
        const char* what;
        float compact, layout, screen_mode;
        int digit_step;  // pen x per digit
        float cell7_dx;  // offset of glyph column 7 from the offset pen
        float cell7_dy;  // offset of glyph row 7
    };
    const Row rows[] = {
        {"full size, 640 x 480", 2, 1, 12, 11, 7, 7},
        {"full size, 640 x 350", 2, 1, 9, 11, 7, 7},
        {"full size, 640 x 200: 1.7 times taller", 2, 1, 2, 11, 7, 11.9f},
        {"four panels: 1.5 times larger", 2, 4, 12, 15, 10.5f, 10.5f},
        {"four panels on 640 x 200: the layout comes first", 2, 4, 2, 15, 10.5f, 10.5f},
        {"compact", 1, 2, 12, 6, 5, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        VirtualPc pc;
        start_screen(pc, row.screen_mode == 2 ? 2 : 12);
        StrokeFonts fonts = identifiable_fonts();
        int16_t x = 200, y = 100;  // offset pen (207, 110)
        draw_number_label(pc, fonts, x, y, row.compact, 1, 88, row.layout, row.screen_mode);
        EXPECT_EQ(x, 207 + 2 * row.digit_step);
        EXPECT_EQ(y, 110);
        const int bottom = static_cast<int>(std::nearbyint(110 + row.cell7_dy));
        for (int d = 0; d < 2; ++d) {
            const int left = 207 + d * row.digit_step;
            const int right = static_cast<int>(std::nearbyint(left + row.cell7_dx));
            // Row 7 of every glyph spans columns 1..7.
            EXPECT_NE(read_point(pc, right, bottom), 0) << d;
            EXPECT_EQ(read_point(pc, right + 1, bottom), 0) << d;
            EXPECT_EQ(read_point(pc, right, bottom + 1), 0) << d;
        }
    }
}

TEST(GraphicsNumberLabelSpacing, CompactModeFoldsSevenCellsOntoFive) {
    VirtualPc pc;
    start_screen(pc, 12);
    StrokeFonts fonts;
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 7; ++r) fonts.digit_glyphs[3].cells[c][r] = true;
    int16_t x = 0, y = 0;
    draw_number_label(pc, fonts, x, y, 1, 15, 3, 1, 12);
    EXPECT_EQ(lit_pixels(pc.screen), 25);
    for (int px = 8; px <= 12; ++px)
        for (int py = 11; py <= 15; ++py) EXPECT_EQ(read_point(pc, px, py), 15);
}

TEST(GraphicsTextLabel, DrawsFromTheSecondCharacterOnInTheForegroundColour) {
    VirtualPc pc;
    start_screen(pc, 12);
    set_colour(pc, 14);
    StrokeFonts fonts = identifiable_fonts();
    int16_t x = 100, y = 100;
    draw_text_label(pc, fonts, x, y, " N", 1);
    EXPECT_EQ(glyph_at(pc, 101, 111), 14);
    EXPECT_EQ(read_point(pc, 101, 117), 14);
    EXPECT_EQ(x, 108);
    EXPECT_EQ(y, 110);

    int16_t x2 = 300, y2 = 100;
    draw_text_label(pc, fonts, x2, y2, "XA B>", 1);  // the first character is never drawn
    EXPECT_EQ(glyph_at(pc, 301, 111), 1);
    EXPECT_EQ(glyph_at(pc, 309, 111), 0);  // the blank advances without drawing
    EXPECT_EQ(glyph_at(pc, 317, 111), 2);
    EXPECT_EQ(glyph_at(pc, 325, 111), 27);
    EXPECT_EQ(x2, 332);

    VirtualPc empty;
    start_screen(empty, 12);
    int16_t x3 = 50, y3 = 50;
    draw_text_label(empty, fonts, x3, y3, "N", 1);
    EXPECT_EQ(lit_pixels(empty.screen), 0);
    EXPECT_EQ(x3, 50);
    EXPECT_EQ(y3, 60);
}

TEST(GraphicsTextLabel, FourPanelLettersAreOneAndAHalfTimesLarger) {
    VirtualPc pc;
    start_screen(pc, 12);
    set_colour(pc, 15);
    StrokeFonts fonts = identifiable_fonts();
    int16_t x = 100, y = 100;  // cells at 100 + 1.5 c, 110 + 1.5 r
    draw_text_label(pc, fonts, x, y, " X", 4);
    EXPECT_EQ(x, 108);  // the advance does not grow
    // Row 7 at y 120.5 -> 120 (half to even); column 7 at x 110.5 -> 110.
    EXPECT_EQ(read_point(pc, 110, 120), 15);
    EXPECT_EQ(read_point(pc, 111, 120), 0);
    EXPECT_EQ(read_point(pc, 110, 121), 0);
}
