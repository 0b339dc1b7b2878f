// Text on the screens: the grid, the cursor, wrapping and scrolling inside the text window,
// opaque glyph cells on the graphics screens, clearing, and the number forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forecast/services/bitmap_fonts.h"
#include "forecast/services/virtual_pc.h"
#include "tests/support/expect_error.h"

namespace {

std::string row_text(const VirtualPc& pc, int row) {
    std::string text;
    for (int c = 0; c < pc.text.columns; ++c) {
        text += pc.text.cells[static_cast<size_t>(row - 1) * pc.text.columns + c].ch;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

VirtualPc fresh(int mode) {
    VirtualPc pc;
    init_virtual_pc(pc);
    if (mode)
        set_video_mode(pc, mode);
    return pc;
}

}  // namespace

TEST(ServicesScreen, ModesGiveTheirScreenAndTextGrid) {
    struct Case {
        int mode, width, height, rows;
    } cases[] = {{0, 0, 0, 25}, {2, 640, 200, 25}, {9, 640, 350, 25}, {12, 640, 480, 30}};
    for (const Case& c : cases) {
        VirtualPc pc = fresh(c.mode);
        EXPECT_EQ(pc.screen.width, c.width) << c.mode;
        EXPECT_EQ(pc.screen.height, c.height) << c.mode;
        EXPECT_EQ(pc.text.rows, c.rows) << c.mode;
        EXPECT_EQ(pc.text.columns, 80);
        EXPECT_EQ(pc.text.window_bottom, c.rows);
    }
    VirtualPc pc = fresh(0);
    EXPECT_THROW(set_video_mode(pc, 1), ServiceError);
}

TEST(ServicesScreen, TextWrapsPastColumn80AndAFullRowTakesOneNewLine) {
    VirtualPc pc = fresh(0);
    move_cursor(pc, 3, 75);
    put_text(pc, "ABCDEFGH", false);
    EXPECT_EQ(row_text(pc, 3), std::string(74, ' ') + "ABCDEF");
    EXPECT_EQ(row_text(pc, 4), "GH");
    EXPECT_EQ(pc.text.cursor_row, 4);
    EXPECT_EQ(pc.text.cursor_column, 3);

    move_cursor(pc, 6, 1);
    put_text(pc, std::string(80, 'x'), true);
    EXPECT_EQ(pc.text.cursor_row, 7);
    EXPECT_EQ(pc.text.cursor_column, 1);
}

TEST(ServicesScreen, NewLineOnTheWindowsLastRowScrollsOnlyTheWindow) {
    VirtualPc pc = fresh(0);
    move_cursor(pc, 12, 1);
    put_text(pc, "header", true);
    set_text_window(pc, 13, 15);
    EXPECT_EQ(pc.text.cursor_row, 13);
    for (int i = 1; i <= 5; ++i) put_text(pc, "line " + std::to_string(i), true);
    put_text(pc, "below", false);
    EXPECT_EQ(row_text(pc, 12), "header");
    EXPECT_EQ(row_text(pc, 13), "line 4");
    EXPECT_EQ(row_text(pc, 14), "line 5");
    EXPECT_EQ(row_text(pc, 15), "below");
    EXPECT_EQ(row_text(pc, 16), "");
    reset_text_window(pc);
    EXPECT_EQ(pc.text.window_bottom, 25);
    // The last row of the whole screen scrolls the whole screen.
    move_cursor(pc, 25, 1);
    put_text(pc, "bottom", true);
    EXPECT_EQ(row_text(pc, 24), "bottom");
    EXPECT_EQ(row_text(pc, 11), "header");
}

TEST(ServicesScreen, ScrollingMovesTheGlyphPixelsOnAGraphicsScreen) {
    VirtualPc pc = fresh(12);
    set_text_window(pc, 1, 2);
    put_text(pc, "A", true);
    put_text(pc, "B", true);  // scrolls: A leaves, B moves to row 1
    const uint8_t* b = glyph_rows(FONT_8X16, 'B');
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(pc.screen.at(x, y), (b[y] & (0x80 >> x)) ? 7 : 0) << x << "," << y;
            EXPECT_EQ(pc.screen.at(x, y + 16), 0);
        }
    }
}

TEST(ServicesScreen, TextCellsAreOpaqueAndBlanksErase) {
    for (int mode : {2, 9, 12}) {
        VirtualPc pc = fresh(mode);
        const BitmapFont& font = mode == 2 ? FONT_8X8 : mode == 9 ? FONT_8X14 : FONT_8X16;
        std::fill(pc.screen.pixels.begin(), pc.screen.pixels.end(),
                  static_cast<uint8_t>(mode == 2 ? 1 : 4));
        set_colour(pc, 14);
        move_cursor(pc, 2, 3);
        put_text(pc, "X", false);
        const uint8_t* rows = glyph_rows(font, 'X');
        uint8_t ink = mode == 2 ? 1 : 14;
        for (int y = 0; y < font.height; ++y) {
            for (int x = 0; x < 8; ++x) {
                int expected = (rows[y] & (0x80 >> x)) ? ink : 0;
                ASSERT_EQ(pc.screen.at(16 + x, font.height + y), expected) << mode;
            }
        }
        EXPECT_EQ(pc.screen.at(15, font.height), mode == 2 ? 1 : 4);  // the next cell is untouched
        move_cursor(pc, 2, 3);
        put_text(pc, " ", false);
        for (int y = 0; y < font.height; ++y) {
            for (int x = 0; x < 8; ++x) ASSERT_EQ(pc.screen.at(16 + x, font.height + y), 0);
        }
    }
}

// Writing a text again where it stands leaves the screen as drawing it afresh would, whatever
// was drawn over it in between: each screen is compared with one where the text's cells were
// blanked before the second writing, which always draws every glyph. Each drawing touches the
// text's row (y is the middle of it).
TEST(ServicesScreen, TextWrittenAgainOverAnyDrawingIsDrawnAgain) {
    struct Drawing {
        const char* name;
        void (*draw)(VirtualPc&, float y);
    };
    const Drawing drawings[] = {
        {"only other text",
         [](VirtualPc& pc, float) { move_cursor(pc, 9, 1), put_text(pc, "X", false); }},
        {"a line", [](VirtualPc& pc, float y) { draw_line(pc, 0, y - 9, 200, y + 9, 12, 0xF0F0); }},
        {"a point",
         [](VirtualPc& pc, float y) {
             const float xs[] = {34}, ys[] = {y};
             plot_point_grid(pc, xs, ys, 1, 10);
         }},
        {"a fill", [](VirtualPc& pc, float) { paint_region(pc, 300, 150, 3, 15); }},
        {"an image block",
         [](VirtualPc& pc, float y) {
             std::vector<uint8_t> block(image_block_size(pc.video_mode, 40, 30));
             get_image(pc, 100, 100, 139, 129, block);
             put_image(pc, 20, y - 15, block);
         }},
        {"clearing a viewport",
         [](VirtualPc& pc, float y) {
             set_viewport(pc, 0, static_cast<int>(y) - 2, 60, static_cast<int>(y) + 2);
             clear_screen(pc);
             reset_viewport(pc);
         }},
        {"scrolling",
         [](VirtualPc& pc, float) { move_cursor(pc, pc.text.rows, 1), put_text(pc, "", true); }},
    };
    for (int mode : {2, 9, 12}) {
        const int cell_height = mode == 2 ? 8 : mode == 9 ? 14 : 16;
        for (const Drawing& d : drawings) {
            VirtualPc again = fresh(mode), afresh = fresh(mode);
            for (VirtualPc* pc : {&again, &afresh}) {
                draw_box(*pc, 90, 90, 160, 140, 15);
                set_colour(*pc, 14);
                move_cursor(*pc, 6, 3);
                put_text(*pc, "Iteration 12", false);
                d.draw(*pc, 5.5f * cell_height);
                set_colour(*pc, 14);
            }
            move_cursor(afresh, 6, 3);
            put_text(afresh, "            ", false);
            for (VirtualPc* pc : {&again, &afresh}) {
                move_cursor(*pc, 6, 3);
                put_text(*pc, "Iteration 12", false);
            }
            ASSERT_EQ(again.screen.pixels, afresh.screen.pixels) << d.name << ", mode " << mode;
            EXPECT_EQ(row_text(again, 6), row_text(afresh, 6));
        }
    }
}

TEST(ServicesScreen, ClearScreenClearsOnlyTheViewportWhileOneIsSet) {
    VirtualPc pc = fresh(12);
    std::fill(pc.screen.pixels.begin(), pc.screen.pixels.end(), uint8_t{5});
    move_cursor(pc, 1, 1);
    put_text(pc, "AB", false);
    set_viewport(pc, 8, 0, 20, 40);
    move_cursor(pc, 10, 10);
    clear_screen(pc);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 30; ++x) {
            bool inside = x >= 8 && x <= 20 && y <= 40;
            if (inside) {
                ASSERT_EQ(pc.screen.at(x, y), 0) << x << "," << y;
            } else if (y >= 16) {
                ASSERT_EQ(pc.screen.at(x, y), 5) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(row_text(pc, 1), "A");  // the cell of B lay inside the viewport
    EXPECT_EQ(pc.text.cursor_row, 1);
    EXPECT_EQ(pc.text.cursor_column, 1);
    reset_viewport(pc);
    clear_screen(pc);
    EXPECT_EQ(std::count(pc.screen.pixels.begin(), pc.screen.pixels.end(), 0),
              static_cast<long>(pc.screen.pixels.size()));
}

TEST(ServicesScreen, TextScreenClearsWholeAndShowsUnprintableCharactersAsQuestionMarks) {
    VirtualPc pc = fresh(0);
    put_text(pc, "a\tb\x7f\xc3\xa9", true);
    EXPECT_EQ(row_text(pc, 1), "a?b???");
    set_viewport(pc, 0, 0, 100, 100);  // no pixels on the text screen: the viewport bounds nothing
    clear_screen(pc);
    EXPECT_EQ(row_text(pc, 1), "");
}

TEST(ServicesScreen, CursorAndWindowArgumentsOutsideTheScreenAreRefused) {
    VirtualPc pc = fresh(0);
    expect_error<ServiceError>([&] { move_cursor(pc, 28, 4); },
                               "move_cursor: row 28 is outside 1..25");
    EXPECT_THROW(move_cursor(pc, 1, 81), ServiceError);
    EXPECT_THROW(set_text_window(pc, 13, 26), ServiceError);
    EXPECT_THROW(set_colour(pc, -1), ServiceError);
}

TEST(ServicesScreen, DefaultNumberForm) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {564, " 564 "},
        {-12, "-12 "},
        {2.5f, " 2.5 "},
        {0, " 0 "},
        {-0.0f, " 0 "},
        {0.5f, " .5 "},
        {-0.25f, "-.25 "},
        {0.1f, " .1 "},
        {1.0f / 3, " .3333333 "},
        {1234567, " 1234567 "},
        {12345678, " 1.234568E+07 "},
        {1e7f, " 1E+07 "},
        {1e-7f, " .0000001 "},
        {1e-8f, " 1E-08 "},
        {-1.5e-9f, "-1.5E-09 "},
        {9999999.5f, " 1E+07 "},
        {3600, " 3600 "},
        {8.7e-13f, " 8.7E-13 "},
        {-9999, "-9999 "},
        {588.0f, " 588 "},
        {3e38f, " 3E+38 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_number(c.value), c.text) << c.value;
        std::string bare = c.text;
        bare.pop_back();
        EXPECT_EQ(format_number_text(c.value), bare);
    }
}

TEST(ServicesScreen, PictureNumberForm) {
    struct Case {
        float value;
        const char* picture;
        const char* text;
    } cases[] = {
        {12, "##.#", "12.0"},    {1.5f, "##.#", " 1.5"},  {0.5f, "##.#", " 0.5"},
        {36, "##.#", "36.0"},    {0.25f, "##.#", " 0.2"}, {0.75f, "##.#", " 0.8"},
        {-1.5f, "##.#", "-1.5"}, {-12, "##.#", "%-12.0"}, {123.46f, "##.#", "%123.5"},
        {2.5f, "###", "  2"},    {3.5f, "###", "  4"},    {0.5f, ".##", ".50"},
        {-0.5f, "#.#", "-.5"},   {-0.01f, "#.#", "0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_number(c.value, c.picture), c.text) << c.value << " " << c.picture;
    }
    EXPECT_THROW(format_number(1, "$#.#"), ServiceError);
}

TEST(ServicesScreen, PutNumberWritesAtTheCursor) {
    VirtualPc pc = fresh(0);
    put_text(pc, "Hour - ", false);
    put_number(pc, 12, "##.#");
    put_text(pc, "|", false);
    put_number(pc, 0.5f);
    put_text(pc, "|", true);
    EXPECT_EQ(row_text(pc, 1), "Hour - 12.0| .5 |");
}
