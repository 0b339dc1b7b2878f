// Whole forecast runs on the bundled sample, headless, in temporary working folders: every map
// of both layouts and the three screens against reference pictures, and the keys and menus
// that print, go on or end.
#include <gtest/gtest.h>

#include "forecast/graphics/printer_dump.h"
#include "tests/driver/scripted_run.h"
#include "tests/support/reference_image.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr size_t PIXEL_DUMP_BYTES = 39127;       // screens 9 and 12
constexpr size_t TWO_COLOUR_DUMP_BYTES = 32769;  // screen 2

const char* const MAP_NAMES[] = {"analysis",       "12h",          "24h",          "36h",
                                 "change-initial", "change-00-12", "change-12-24", "change-24-36"};

bool map_pictures_installed() {
    for (const char* name : {"map.vga", "map4.vga", "map.EGA", "map.CGA"}) {
        if (!std::filesystem::exists(std::filesystem::path(SOURCE_ROOT) / "data" / name)) {
            return false;
        }
    }
    return true;
}

struct SampleFolder : ScratchFolder {
    SampleFolder(int map_layout, int screen_mode) {
        make_test_working_folder(path);
        set_kovra_setting(path, 1, std::to_string(map_layout));
        set_kovra_setting(path, 4, std::to_string(screen_mode));
    }
};

void expect_maps_match(const ScriptedRun& run, const std::string& prefix, size_t first = 0) {
    if (!map_pictures_installed()) {
        return;
    }
    const auto waits = run.key_waits();
    ASSERT_GE(waits.size(), first + 8);
    for (size_t m = 0; m < 8; ++m) {
        expect_matches_reference(waits[first + m]->screen, "driver/" + prefix + "-" + MAP_NAMES[m]);
    }
}

}  // namespace

TEST(ForecastRun, FullSizeOnScreen12ShowsEightMapsWithTheMenu) {
    SampleFolder folder(1, 12);
    const ScriptedRun run = run_scripted(
        folder.path, Script{line("")} + keys({"c", "2", "x", "C", "c", "c", "c", "c"}));
    EXPECT_EQ(run.status, 0) << run.error_output;
    // The classic scheme's odd/even oscillation on the sample, and the high it builds over
    // Alabama, are warned of on standard error only; the screens stay as they always were.
    EXPECT_EQ(run.error_output.rfind("KOVRA: warning: computational mode: ", 0), 0u)
        << run.error_output;
    EXPECT_NE(run.error_output.find("\nKOVRA: warning: heights: 6103 m at grid point (21, 16)"),
              std::string::npos)
        << run.error_output;
    EXPECT_EQ(run.steps_left, 0u);
    expect_maps_match(run, "full12");
    const TextScreen& analysis = run.key_waits()[0]->text;
    EXPECT_EQ(text_row(analysis, 24).substr(8), "  - Analysis - 24 October 00Z");
    EXPECT_EQ(text_row(analysis, 9).substr(60, 12), "Error Rate =");
    EXPECT_EQ(run.printer_bytes.size(), 0u);
    ASSERT_FALSE(run.waits.empty());
    EXPECT_EQ(run.waits.back().kind, WaitKind::end);
}

TEST(ForecastRun, FourPanelsWaitOnlyAtThe36HourMapAndAtTheEnd) {
    SampleFolder folder(4, 12);
    const ScriptedRun run = run_scripted(folder.path, Script{line("")} + keys({"p", "P"}));
    EXPECT_EQ(run.status, 0) << run.error_output;
    const auto waits = run.key_waits();
    ASSERT_EQ(waits.size(), 2u);
    if (map_pictures_installed()) {
        expect_matches_reference(waits[0]->screen, "driver/panels12-forecasts");
        expect_matches_reference(waits[1]->screen, "driver/panels12-height-changes");
    }
    EXPECT_EQ(run.printer_bytes.size(), 2 * PIXEL_DUMP_BYTES);
}

TEST(ForecastRun, FullSizeOnScreen9PrintsAndGoesOnWithoutASecondKey) {
    SampleFolder folder(1, 9);
    // "p" at the 12-hour map prints and goes on; "e" is no key of the height-change maps;
    // after the last map two keys: "p" at the prompt and "p" again print it twice.
    const ScriptedRun run = run_scripted(
        folder.path, Script{line("")} + keys({"x", "p", "\r", "x", "e", "x", "x", "p", "p"}));
    EXPECT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.steps_left, 0u);
    const auto waits = run.key_waits();
    ASSERT_EQ(waits.size(), 9u);
    expect_maps_match(run, "full9");
    EXPECT_EQ(text_row(waits[0]->text, 22).substr(34), "To Print Map...Type 'P'...To End 'E'");
    EXPECT_EQ(text_row(waits[0]->text, 23).substr(39), "Type Any Key To Continue");
    // The prompt of a height-change map is wiped before its dump.
    EXPECT_EQ(text_row(waits[7]->text, 23).substr(34), "To Print Map...Type 'P'");
    EXPECT_EQ(text_row(waits[8]->text, 23), std::string(6, ' ') + "24-36 Hour Height Change");
    EXPECT_EQ(run.printer_bytes.size(), 3 * PIXEL_DUMP_BYTES);
}

TEST(ForecastRun, FullSizeOnScreen2ShowsTheKeyNoticeAndPrintsInTwoColours) {
    SampleFolder folder(1, 2);
    const ScriptedRun run =
        run_scripted(folder.path, Script{line("7"), line("")} +
                                      keys({"\r", "x", "x", "x", "x", "x", "x", "p", "x"}));
    EXPECT_EQ(run.status, 0) << run.error_output;
    EXPECT_EQ(run.steps_left, 0u);
    ASSERT_GE(run.waits.size(), 2u);
    const TextScreen& notice = run.waits[0].text;
    EXPECT_EQ(text_row(notice, 10), std::string(19, ' ') + "You Are In Screen Mode 2.");
    EXPECT_EQ(text_row(notice, 13), std::string(19, ' ') + "To Continue...Hit Enter");
    EXPECT_EQ(text_row(notice, 14), "?");
    expect_maps_match(run, "full2");
    EXPECT_EQ(run.printer_bytes.size(), TWO_COLOUR_DUMP_BYTES);
}

TEST(ForecastRun, EndKeysStopBeforeTheHeightChangeMaps) {
    const struct {
        int layout, mode;
        Script script;
        size_t key_waits;  // the map the run ended at
    } cases[] = {
        {1, 9, keys({"E"}), 1},
        {1, 2, Script{line("")} + keys({"x", "e"}), 2},
        {4, 12, keys({"e"}), 1},
        {1, 12, keys({"c", "c", "3"}), 3},
        {1, 12, keys({"c", "c", "c", "c", "E"}), 5},  // the menu of a height-change map
    };
    for (const auto& c : cases) {
        SampleFolder folder(c.layout, c.mode);
        const ScriptedRun run = run_scripted(folder.path, Script{line("")} + c.script);
        EXPECT_EQ(run.status, 0) << c.layout << " " << c.mode << run.error_output;
        EXPECT_EQ(run.steps_left, 0u);
        EXPECT_EQ(run.key_waits().size(), c.key_waits) << c.layout << " " << c.mode;
        EXPECT_EQ(run.printer_bytes.size(), 0u);
    }
}
