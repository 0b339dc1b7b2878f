// Runs of KOVRA on another forecast scheme than the classic one: the analysis map names the
// scheme in a place that nothing else takes on any screen, and the classic run is untouched.
#include <gtest/gtest.h>

#include "forecast/driver/analysis_panel.h"
#include "tests/driver/scripted_run.h"
#include "tests/support/scratch_folder.h"

namespace {

struct PanelCase {
    int map_layout;
    int screen_mode;
    int row, column;     // where the scheme's text begins
    int cell_height;     // pixels of a text row on that screen
    const char* modern;  // the text of the modern preset there
    size_t wait;         // the key wait whose screen is complete around the text
};

const PanelCase PANEL_CASES[] = {
    {1, 12, 21, 61, 16, " Scheme: modern", 0},
    {1, 9, 25, 7, 14, " Scheme: modern", 0},
    {1, 2, 25, 7, 8, " Scheme: modern", 0},
    {4, 12, 14, 33, 16, "(modern)", 0},  // the first key wait shows all four panels
};

ScriptedRun run_with(const PanelCase& c, const ForecastScheme& scheme) {
    ScratchFolder folder;
    make_test_working_folder(folder.path);
    set_kovra_setting(folder.path, 1, std::to_string(c.map_layout));
    set_kovra_setting(folder.path, 4, std::to_string(c.screen_mode));
    DriverOptions options;
    options.scheme = scheme;
    // The two-colour screen asks for its notice first.
    Script script = c.screen_mode == 2 ? Script{line("7"), line("")} : Script{line("")};
    for (int k = 0; k < 20; ++k) script.push_back(key("c"));  // more than any layout waits
    return run_scripted(folder.path, script, options);
}

std::string cells(const TextScreen& text, int row, int column, size_t count) {
    std::string s;
    for (size_t k = 0; k < count; ++k) {
        s += text.cells[static_cast<size_t>((row - 1) * text.columns + column - 1) + k].ch;
    }
    return s;
}

TEST(SchemeRun, TheAnalysisMapNamesTheSchemeWhereNothingElseIsDrawn) {
    for (const PanelCase& c : PANEL_CASES) {
        SCOPED_TRACE("layout " + std::to_string(c.map_layout) + ", screen " +
                     std::to_string(c.screen_mode));
        const ScriptedRun classic = run_with(c, classic_scheme());
        const ScriptedRun modern = run_with(c, modern_scheme());
        ASSERT_EQ(modern.status, 0) << modern.error_output;
        ASSERT_GT(classic.key_waits().size(), c.wait);
        ASSERT_GT(modern.key_waits().size(), c.wait);
        const WaitSnapshot& plain = *classic.key_waits()[c.wait];
        const WaitSnapshot& named = *modern.key_waits()[c.wait];
        const size_t length = std::string(c.modern).size();

        EXPECT_EQ(cells(named.text, c.row, c.column, length), c.modern);
        // In the classic run the text's cells hold no character and no pixel of anything.
        EXPECT_EQ(cells(plain.text, c.row, c.column, length), std::string(length, ' '));
        const int x0 = (c.column - 1) * 8, y0 = (c.row - 1) * c.cell_height;
        int drawn = 0;
        for (int y = y0; y < y0 + c.cell_height; ++y) {
            for (int x = x0; x < x0 + int(length) * 8; ++x) drawn += plain.screen.at(x, y) != 0;
        }
        EXPECT_EQ(drawn, 0);
        // The rest of the row is as in the classic run.
        EXPECT_EQ(cells(named.text, c.row, 1, size_t(c.column - 1)),
                  cells(plain.text, c.row, 1, size_t(c.column - 1)));
    }
}

// The forecast maps of such a run carry their valid time and height unit under the title, in
// cells the classic maps leave empty; the four-panel layout has no room and shows none.
TEST(SchemeRun, TheForecastMapsNameTheirValidTimeAndHeightUnit) {
    const struct {
        int map_layout, screen_mode;
        int row, column;  // where the note begins; row 0 for no note
        int cell_height;
    } cases[] = {{1, 12, 25, 9, 16}, {1, 9, 24, 7, 14}, {1, 2, 24, 7, 8}, {4, 12, 0, 0, 16}};
    // The sample's analysis is 24 October 00 UTC.
    const char* const notes[] = {" valid 24/12Z, heights in dam", " valid 25/00Z, heights in dam",
                                 " valid 25/12Z, heights in dam"};
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.map_layout) + ", screen " +
                     std::to_string(c.screen_mode));
        const PanelCase p{c.map_layout, c.screen_mode, 0, 0, c.cell_height, "", 0};
        const ScriptedRun classic = run_with(p, classic_scheme());
        const ScriptedRun modern = run_with(p, modern_scheme());
        ASSERT_EQ(modern.status, 0) << modern.error_output;
        const auto plain_waits = classic.key_waits();
        const auto named_waits = modern.key_waits();
        ASSERT_EQ(plain_waits.size(), named_waits.size());
        auto whole_text = [](const WaitSnapshot& wait) {
            std::string all;
            for (int row = 1; row <= wait.text.rows; ++row) all += text_row(wait.text, row) + "\n";
            return all;
        };
        if (c.row == 0) {
            // Beside the scheme's note of the analysis panel, the same texts as the classic run.
            for (size_t k = 0; k < named_waits.size(); ++k) {
                EXPECT_EQ(whole_text(*named_waits[k]).find("dam"), std::string::npos);
            }
            continue;
        }
        ASSERT_GE(named_waits.size(), 4u);
        for (size_t k = 1; k <= 3; ++k) {
            const std::string plain_all = whole_text(*plain_waits[k]);
            EXPECT_EQ(plain_all.find("valid"), std::string::npos);
            EXPECT_EQ(plain_all.find("dam"), std::string::npos);
            const std::string note = notes[k - 1];
            EXPECT_EQ(cells(named_waits[k]->text, c.row, c.column, note.size()), note);
            EXPECT_EQ(cells(plain_waits[k]->text, c.row, c.column, note.size()),
                      std::string(note.size(), ' '));
            // The classic map has no pixel of anything under the note's cells.
            const int x0 = (c.column - 1) * 8, y0 = (c.row - 1) * c.cell_height;
            int drawn = 0;
            for (int y = y0; y < y0 + c.cell_height; ++y) {
                for (int x = x0; x < x0 + int(note.size()) * 8; ++x) {
                    drawn += plain_waits[k]->screen.at(x, y) != 0;
                }
            }
            EXPECT_EQ(drawn, 0);
        }
    }
}

TEST(SchemeRun, AnyOtherChoiceIsCalledModified) {
    ForecastScheme scheme = modern_scheme();
    scheme.time_filter = TimeFilter::williams;
    EXPECT_EQ(scheme_panel_text(scheme), " Scheme: modified");
    scheme = classic_scheme();
    scheme.beta = true;
    EXPECT_EQ(scheme_panel_text(scheme), " Scheme: modified");
    EXPECT_EQ(scheme_panel_text(modern_scheme()), " Scheme: modern");
}

}  // namespace
