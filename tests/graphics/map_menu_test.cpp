// The map menu bar on the 640 x 480 screen. Keys are fed by pushing texts into the keyboard;
// the end keys unwind as ProgramEnd; a print goes to a spool file in a scratch folder.
#include "forecast/graphics/map_menu.h"

#include <gtest/gtest.h>

#include "tests/graphics/graphics_fixture.h"

namespace {

struct Menu {
    VirtualPc pc;
    StrokeFonts fonts = identifiable_fonts();
    PrinterDump dump;
    std::filesystem::path folder;

    explicit Menu(const std::string& name, int mode = 12) : folder(scratch_folder(name)) {
        start_screen(pc, mode, folder);
        set_colour(pc, 15);
        dump.screen_max_y = static_cast<int16_t>(mode == 12 ? 479 : mode == 9 ? 349 : 199);
    }
    // Runs the menu with one key; true when the program ended.
    bool run(const std::string& key, float mode = 12) {
        pc.keys.pending.push_back(key);
        try {
            run_map_menu(pc, fonts, dump, mode);
        } catch (const ProgramEnd&) {
            return true;
        }
        return false;
    }
    long printed() {
        close_everything(pc);
        std::error_code ec;
        auto size = std::filesystem::file_size(folder / "KOVRA.PRN", ec);
        return ec ? 0 : static_cast<long>(size);
    }
    std::array<int, 3> fills() const {
        return {read_point(pc, 55, 420), read_point(pc, 213, 420), read_point(pc, 353, 415)};
    }
};

}  // namespace

TEST(GraphicsMapMenu, EachKeyPrintsContinuesOrEnds) {
    struct Row {
        std::string key;
        bool ends;
        bool prints;
        std::array<int, 3> fills;  // Prnt, Cont, End after the key
    };
    const Row rows[] = {
        {"p", false, true, {7, 8, 8}},   {"P", false, true, {7, 8, 8}},
        {"1", false, true, {7, 8, 8}},   {"c", false, false, {8, 7, 8}},
        {"C", false, false, {8, 7, 8}},  {"2", false, false, {8, 7, 8}},
        {"e", true, false, {8, 8, 7}},   {"E", true, false, {8, 8, 7}},
        {"3", true, false, {8, 8, 7}},   {"x", false, false, {8, 8, 8}},
        {"\r", false, false, {8, 8, 8}}, {std::string("\0H", 2), false, false, {8, 8, 8}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("key " + row.key);
        Menu menu("menu-key-" + std::to_string(n++));
        EXPECT_EQ(menu.run(row.key), row.ends);
        EXPECT_EQ(menu.fills(), row.fills);
        EXPECT_TRUE(menu.pc.keys.pending.empty());
        EXPECT_EQ(menu.printed(), row.prints ? 39127 : 0);
    }
}

TEST(GraphicsMapMenu, ExtendedKeyTextMatchesNothing) {
    Menu menu("menu-extended");
    EXPECT_FALSE(menu.run(std::string("\0P", 2)));
    EXPECT_EQ(menu.fills(), (std::array<int, 3>{8, 8, 8}));
}

TEST(GraphicsMapMenu, ButtonsAreWhiteBoxesWithLabelsAndKeyDigits) {
    Menu menu("menu-buttons");
    menu.run("x");
    for (int x : {50, 203, 350}) {
        EXPECT_EQ(read_point(menu.pc, x, 425), 15) << x;
        EXPECT_EQ(read_point(menu.pc, x - 1, 425), 0) << x;
        EXPECT_EQ(read_point(menu.pc, x + 40, 425), 15) << x;
        EXPECT_EQ(read_point(menu.pc, x + 41, 425), 0) << x;
        EXPECT_EQ(read_point(menu.pc, x + 20, 410), 15) << x;
        EXPECT_EQ(read_point(menu.pc, x + 20, 440), 15) << x;
    }
    // The compact key digits: glyph row 7 folds onto y 435, columns onto x + 8 .. x + 12.
    for (int x : {70, 223, 370}) {
        for (int dx = 8; dx <= 12; ++dx) EXPECT_EQ(read_point(menu.pc, x + dx, 435), 15) << x;
        EXPECT_EQ(read_point(menu.pc, x + 13, 435), 8) << x;
    }
    // The labels at text row 27 and the cursor moved on to row 28.
    auto cell = [&](int row, int column) {
        return menu.pc.text.cells[(row - 1) * menu.pc.text.columns + column - 1].ch;
    };
    EXPECT_EQ(cell(27, 8), 'P');
    EXPECT_EQ(cell(27, 27), 'C');
    EXPECT_EQ(cell(27, 46), 'E');
    EXPECT_EQ(menu.pc.text.cursor_row, 28);
}

TEST(GraphicsMapMenu, OtherScreensGetNoButtonsButTheSameKeys) {
    Menu nine("menu-mode9", 9);
    EXPECT_FALSE(nine.run("c", 9));
    EXPECT_EQ(lit_pixels(nine.pc.screen), 0);
    EXPECT_FALSE(nine.run("p", 9));
    EXPECT_EQ(lit_pixels(nine.pc.screen), 0);
    EXPECT_EQ(nine.printed(), 39127);

    Menu two("menu-mode2", 2);
    EXPECT_TRUE(two.run("E", 2));
    EXPECT_EQ(lit_pixels(two.pc.screen), 0);
}

TEST(GraphicsMapMenu, WaitsThroughEmptyPollsForTheKey) {
    Menu menu("menu-wait");
    int polls = 0;
    menu.pc.front.fetch_keys = [&](VirtualPc& pc, WaitKind) {
        if (++polls == 5)
            pc.keys.pending.push_back("c");
    };
    try {
        run_map_menu(menu.pc, menu.fonts, menu.dump, 12);
    } catch (const ProgramEnd&) {
        FAIL() << "the continue key ended the program";
    }
    EXPECT_GE(polls, 5);
    EXPECT_EQ(menu.fills()[1], 7);
}

TEST(GraphicsMapMenu, OffersItsDrawnButtonsToClicksOnlyWhileItWaits) {
    Menu menu("menu-clicks");
    std::vector<ClickBox> offered;
    menu.pc.front.fetch_keys = [&](VirtualPc& pc, WaitKind) {
        offered = pc.keys.click_boxes;
        // A click on Cont, as the window gives it: the key of the box under the pixel.
        pc.keys.pending.push_back(clicked_key(pc.keys, 223, 425));
    };
    EXPECT_FALSE(menu.run(""));  // the empty text is no key: the menu polls on
    ASSERT_EQ(offered.size(), 3u);
    const std::array<std::array<int, 4>, 3> boxes = {
        {{50, 410, 90, 440}, {203, 410, 243, 440}, {350, 410, 390, 440}}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((std::array<int, 4>{offered[i].x1, offered[i].y1, offered[i].x2, offered[i].y2}),
                  boxes[i]);
        EXPECT_EQ(offered[i].key, std::to_string(i + 1));
        // The box is where the white frame is drawn.
        EXPECT_EQ(read_point(menu.pc, offered[i].x1, 425), 15);
        EXPECT_EQ(read_point(menu.pc, offered[i].x2, 425), 15);
    }
    EXPECT_EQ(menu.fills(), (std::array<int, 3>{8, 7, 8})) << "the click went on as Cont";
    EXPECT_TRUE(menu.pc.keys.click_boxes.empty()) << "the boxes outlive the wait";

    Menu nine("menu-clicks-mode9", 9);
    nine.pc.front.fetch_keys = [&](VirtualPc& pc, WaitKind) {
        EXPECT_TRUE(pc.keys.click_boxes.empty()) << "boxes offered where none are drawn";
        pc.keys.pending.push_back("c");
    };
    EXPECT_FALSE(nine.run("", 9));
}
