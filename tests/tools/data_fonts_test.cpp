// The stroke font files: their number counts and bits, and glyphs that stay apart.
#include <gtest/gtest.h>

#include <set>

#include "data_test_support.h"
#include "forecast/graphics/stroke_font.h"
#include "stroke_font_design.h"

namespace {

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

TEST(StrokeFonts, FilesHoldSevenRowsOfEveryGlyph) {
    struct Case {
        const char* name;
        size_t glyphs;
    };
    for (const Case& c : {Case{"letter.d", 27}, Case{"num.d", 11}}) {
        const std::vector<int> numbers = font_numbers(c.name);
        ASSERT_EQ(numbers.size(), 7 * c.glyphs) << c.name;
        std::set<std::vector<int>> distinct;
        for (size_t g = 0; g < c.glyphs; ++g) {
            std::vector<int> rows;
            for (size_t r = 0; r < 7; ++r) {
                const int v = numbers[r * c.glyphs + g];
                EXPECT_GE(v, 0);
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
    for (int r = 0; r < 7; ++r) EXPECT_EQ(digits[r * 11 + 9], zero[r]) << "row " << r + 1;
    // The "1" of glyph 1 is a stem in column 4 with a foot across row 7.
    EXPECT_EQ(digits[0], 8);
    EXPECT_EQ(digits[6 * 11], 62);
    EXPECT_EQ(stroke_font_design::row_mask("#......"), 1);
    EXPECT_EQ(stroke_font_design::row_mask("......#"), 64);
}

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
    for (const Case& c : {Case{stroke_font_design::letter_glyphs(), &fonts.letter_glyphs[1]},
                          Case{stroke_font_design::digit_glyphs(), &fonts.digit_glyphs[1]}}) {
        for (size_t g = 0; g < c.design.glyphs.size(); ++g)
            for (int r = 1; r <= 7; ++r)
                for (int col = 1; col <= 7; ++col)
                    ASSERT_EQ(c.loaded[g].cells[col][r], c.design.glyphs[g][r - 1][col - 1] == '#')
                        << c.design.file_name << " '" << c.design.characters[g] << "' row " << r << " column " << col;
    }
}

TEST(StrokeFonts, BadDrawingIsRefused) {
    stroke_font_design::GlyphSet bad{"bad.d", "A", {{"#######", "#.....#", "#..x..#", "#.....#", "#.....#", "#.....#", "#######"}}};
    EXPECT_THROW(stroke_font_design::font_file_text(bad), std::runtime_error);
    bad.characters = "AB";
    EXPECT_THROW(stroke_font_design::font_file_text(bad), std::runtime_error);
}
