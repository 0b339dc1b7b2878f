// The time loop's progress texts on each screen, from the screens' tables: where the sweep
// count, the hour and the smoothing notice go, and that a screen without a place for one
// shows nothing of it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "forecast/driver/display_hooks.h"
#include "forecast/driver/kovra_run.h"

namespace {

// Row and column count from 1 and are turned into one index of the grid: on 80 columns, row 24,
// column 54 is cell 23 * 80 + 53 = 1893. No bounds are checked, so the caller must stay inside the
// grid.
std::string cells(const TextScreen& text, int row, int column, int length) {
    std::string out;
    for (int c = column; c < column + length; ++c)
        out += text.cells[static_cast<size_t>(row - 1) * text.columns + (c - 1)].ch;
    return out;
}

// The tests draw through run and then read pc.text; pc is declared first, so it is built before
// run and destroyed after it.
struct ScreenRun {
    VirtualPc pc;
    std::unique_ptr<KovraRun> run;
    explicit ScreenRun(ScreenMode mode) {
        init_virtual_pc(pc);
        set_video_mode(pc, static_cast<int>(mode));
        run = std::make_unique<KovraRun>(KovraRun{pc});
        run->display.screen_mode = mode;
        run->settings.smooth_every = 3;
    }
    // Scans the whole grid, so a text drawn at a wrong place counts as well as one at its usual
    // place.
    bool blank() const {
        for (const TextCell& cell : pc.text.cells)
            if (cell.ch != ' ')
                return false;
        return true;
    }
};

}  // namespace

TEST(ProgressTexts, EachScreenPutsThemInItsOwnPlaces) {
    struct Place {
        int row, column;
        const char* text;
    };
    // On mode_9 the label and the value stand on two rows; on mode_2 just the value is expected,
    // "12.0" filling columns 77 to 80.
    const struct {
        ScreenMode mode;
        std::vector<Place> sweep, hour;
    } cases[] = {
        {ScreenMode::mode_12, {{24, 54, "Iteration  7 "}}, {{23, 56, "Hour - 12.0"}}},
        {ScreenMode::mode_9,
         {{12, 72, "Iter "}, {13, 72, " 7 "}},
         {{15, 72, "Hour"}, {16, 72, "12.0"}}},
        {ScreenMode::mode_2, {{12, 77, " 7 "}}, {{15, 77, "12.0"}}},
    };
    for (const auto& c : cases) {
        // The count and the hour each get a fresh screen, so neither text can stand in for the
        // other.
        ScreenRun sweep(c.mode);
        show_sweep_count_text(*sweep.run, 7);
        for (const Place& p : c.sweep)
            EXPECT_EQ(cells(sweep.pc.text, p.row, p.column, int(std::strlen(p.text))), p.text)
                << int(c.mode);
        ScreenRun hour(c.mode);
        show_hour_text(*hour.run, 12.0f);
        for (const Place& p : c.hour)
            EXPECT_EQ(cells(hour.pc.text, p.row, p.column, int(std::strlen(p.text))), p.text)
                << int(c.mode);
    }
}

TEST(ProgressTexts, OnlyTheLargeScreenShowsTheSmoothingNotice) {
    ScreenRun large(ScreenMode::mode_12);
    show_smoothing_text(*large.run, true);
    EXPECT_EQ(cells(large.pc.text, 22, 56, 9), "SMOOTHING");
    // Switching the notice off must blank all its cells again.
    show_smoothing_text(*large.run, false);
    EXPECT_TRUE(large.blank());
    for (ScreenMode mode : {ScreenMode::mode_9, ScreenMode::mode_2}) {
        ScreenRun small(mode);
        show_smoothing_text(*small.run, true);
        EXPECT_TRUE(small.blank()) << int(mode);
    }
}
