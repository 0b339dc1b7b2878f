// The stroke font files: their number counts and bits, and glyphs that stay apart.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "forecast/graphics/stroke_font.h"
#include "tests/tools/data_test_support.h"
#include "tools/make_fonts/stroke_font_design.h"

namespace {

// Reads a font file as a flat list of whole numbers. std::stoi stops quietly at the first
// character that does not belong, so the used length is compared with the item's: "12x" would give
// 12 with 2 of 3 characters used.
std::vector<int> font_numbers(const std::string& name) {
    std::vector<int> numbers;
    for (const std::string& item : split_items(read_whole_file(data_path(name)))) {
        size_t used = 0;
        const int v = std::stoi(item, &used);
        EXPECT_EQ(used, item.size()) << name << ": not a whole number: " << item;
        numbers.push_back(v);
    }
    return numbers;
}

}  // namespace

// Checks the shape of the files without the design: 7 x 27 = 189 numbers for the letters, 7 x 11 =
// 77 for the digits, with no glyph blank and no two alike.
TEST(StrokeFonts, FilesHoldSevenRowsOfEveryGlyph) {
    struct Case {
        const char* name;
        size_t glyphs;
    };
    for (const Case& c : {Case{"letter.d", 27}, Case{"num.d", 11}}) {
        const std::vector<int> numbers = font_numbers(c.name);
        // An ASSERT, because the indexing below relies on the count.
        ASSERT_EQ(numbers.size(), 7 * c.glyphs) << c.name;
        std::set<std::vector<int>> distinct;
        for (size_t g = 0; g < c.glyphs; ++g) {
            std::vector<int> rows;
            for (size_t r = 0; r < 7; ++r) {
                // The first rows of all glyphs come first, then all second rows, and so on: in
                // num.d row 7 of glyph 10 is number 6 * 11 + 9 = 75, counted from 0.
                const int v = numbers[r * c.glyphs + g];
                EXPECT_GE(v, 0);
                // Seven columns at one bit each give at most 127.
                EXPECT_LE(v, 127) << c.name << " glyph " << g + 1 << " row " << r + 1;
                rows.push_back(v);
            }
            EXPECT_NE(rows, std::vector<int>(7, 0)) << c.name << " glyph " << g + 1 << " is empty";
            distinct.insert(rows);
        }
        EXPECT_EQ(distinct.size(), c.glyphs) << c.name << ": two glyphs look the same";
    }
}

TEST(StrokeFonts, FileOrderIsRowByRowAndBitZeroIsTheLeftColumn) {
    const std::vector<int> digits = font_numbers("num.d");
    // Glyph 10 is the zero: columns 2..6 on in rows 1 and 7, columns 1 and 7 in rows 2..6.
    const int zero[7] = {62, 65, 65, 65, 65, 65, 62};
    // 62 is 2 + 4 + 8 + 16 + 32, the bits of columns 2 to 6; 65 is 1 + 64, columns 1 and 7.
    for (int r = 0; r < 7; ++r) EXPECT_EQ(digits[r * 11 + 9], zero[r]) << "row " << r + 1;
    // The "1" of glyph 1 is a stem in column 4 with a foot across row 7.
    EXPECT_EQ(digits[0], 8);
    EXPECT_EQ(digits[6 * 11], 62);
    // The rows checked above read the same from both sides, so only these two lines would notice a
    // mirrored bit order.
    EXPECT_EQ(stroke_font_design::row_mask("#......"), 1);
    EXPECT_EQ(stroke_font_design::row_mask("......#"), 64);
}

// Takes the files through the program's own loader and compares every cell with the drawing, so
// the writing and the reading side must agree on order and bits.
TEST(StrokeFonts, KovraLoadsEveryGlyphAsDrawn) {
    VirtualPc pc;
    init_virtual_pc(pc);
    pc.files.directory = std::string(SOURCE_ROOT) + "/data";
    StrokeFonts fonts;
    load_letter_font(pc, fonts);
    load_digit_font(pc, fonts);
    struct Case {
        const stroke_font_design::GlyphSet& design;
        const Glyph* loaded;
    };
    // The loaded side counts from 1 and the drawings from 0: glyphs start at element 1, and
    // cells[1][7], column before row, belongs to the first character of the seventh string.
    for (const Case& c : {Case{stroke_font_design::letter_glyphs(), &fonts.letter_glyphs[1]},
                          Case{stroke_font_design::digit_glyphs(), &fonts.digit_glyphs[1]}}) {
        for (size_t g = 0; g < c.design.glyphs.size(); ++g)
            for (int r = 1; r <= 7; ++r)
                for (int col = 1; col <= 7; ++col)
                    ASSERT_EQ(c.loaded[g].cells[col][r], c.design.glyphs[g][r - 1][col - 1] == '#')
                        << c.design.file_name << " '" << c.design.characters[g] << "' row " << r
                        << " column " << col;
    }
}

// The pixels a glyph lights when drawn at normal size: cell (c, r) at world (x + c sx, y + r sy),
// scaled to pixels and rounded; phase_x and phase_y place the glyph's origin between pixels.
std::set<std::pair<int, int>> glyph_pixels(const stroke_font_design::GlyphDrawing& g, double sx,
                                           double sy, double pixels_per_unit_x,
                                           double pixels_per_unit_y, double phase_x,
                                           double phase_y) {
    // A set, because neighbouring cells can round to the same pixel. With sx 1, phase 0 and
    // 639/837 pixels per unit, columns 1 to 7 land on 1, 2, 2, 3, 4, 5, 5, so seven columns become
    // five.
    std::set<std::pair<int, int>> lit;
    for (int r = 1; r <= 7; ++r)
        for (int c = 1; c <= 7; ++c)
            if (g[r - 1][c - 1] == '#')
                lit.insert({int(std::nearbyint(phase_x + c * sx * pixels_per_unit_x)),
                            int(std::nearbyint(phase_y + r * sy * pixels_per_unit_y))});
    return lit;
}

TEST(StrokeFonts, GlyphsStayDistinctWhereverTheyFallOnEveryScreen) {
    // Seven cells shrink to four or five pixels on most screens; no two digits, and neither
    // map letter (N, X) and any other letter, may come out as the same pixels.
    struct Screen {
        // sx and sy are the size of a cell in world units, the other two the pixels to one such
        // unit; a cell's pitch in pixels is their product, for example 1.7 * 199 / 479, about
        // 0.71, down the 200-line screen.
        const char* name;
        double sx, sy, per_unit_x, per_unit_y;
    };
    const Screen screens[] = {
        {"640 x 480 full size", 1, 1, 639.0 / 837, 479.0 / 627},
        {"640 x 350 full size", 1, 1, 639.0 / 700, 349.0 / 550},
        {"640 x 200 full size", 1, 1.7, 1, 199.0 / 479},
        {"four panels", 1.5, 1.5, 639.0 / 1430, 479.0 / 1100},
    };
    const auto& digits = stroke_font_design::digit_glyphs();
    const auto& letters = stroke_font_design::letter_glyphs();
    // The origin is moved in tenths of a pixel both ways, 100 placements for each screen, because
    // the rounding, and with it the cells that merge, depends on where a glyph falls.
    for (const Screen& s : screens)
        for (int px = 0; px < 10; ++px)
            for (int py = 0; py < 10; ++py) {
                auto pixels = [&](const stroke_font_design::GlyphDrawing& g) {
                    return glyph_pixels(g, s.sx, s.sy, s.per_unit_x, s.per_unit_y, px / 10.0,
                                        py / 10.0);
                };
                // b starts after a, so each pair is compared once and no digit with itself.
                for (size_t a = 0; a < digits.glyphs.size(); ++a)
                    for (size_t b = a + 1; b < digits.glyphs.size(); ++b)
                        ASSERT_NE(pixels(digits.glyphs[a]), pixels(digits.glyphs[b]))
                            << digits.characters[a] << " and " << digits.characters[b] << " on "
                            << s.name;
                for (char mark : {'N', 'X'}) {
                    // The position in characters is also the index of the drawing, so the two
                    // lists must run in step and the set must hold both marks.
                    const size_t a = letters.characters.find(mark);
                    for (size_t b = 0; b < letters.glyphs.size(); ++b)
                        if (b != a) {
                            ASSERT_NE(pixels(letters.glyphs[a]), pixels(letters.glyphs[b]))
                                << mark << " and " << letters.characters[b] << " on " << s.name;
                        }
                }
            }
}

TEST(StrokeFonts, BadDrawingIsRefused) {
    // Seven rows of seven characters for one character: the only thing wrong is the "x" in row 3.
    stroke_font_design::GlyphSet bad{
        "bad.d",
        "A",
        {{"#######", "#.....#", "#..x..#", "#.....#", "#.....#", "#.....#", "#######"}}};
    EXPECT_THROW(stroke_font_design::font_file_text(bad), std::runtime_error);
    bad.characters = "AB";
    EXPECT_THROW(stroke_font_design::font_file_text(bad), std::runtime_error);
}
