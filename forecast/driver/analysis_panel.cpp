#include "forecast/driver/analysis_panel.h"

#include <algorithm>

#include "forecast/maps/map_panels.h"
#include "forecast/maps/screen_table.h"

namespace {

void parameter_line(VirtualPc& pc, int row, int column, const char* text, float value) {
    move_cursor(pc, row, column);
    put_text(pc, text, false);
    put_number(pc, value);
    put_text(pc, "", true);
}

// Beside the full-size analysis on the 640 x 480 screen: the run's settings and the two
// parameters of the objective analysis that made the input.
void show_parameter_block(VirtualPc& pc, const RunSettings& s, const ModelGrid& grid) {
    parameter_line(pc, 9, 61, "Error Rate =", s.allowed_error_growth);
    parameter_line(pc, 11, 61, "Smooth No. =", s.smoothing_parameter);
    move_cursor(pc, 13, 61);
    put_text(pc, "Smooth Every", false);
    put_number(pc, s.smooth_every);
    put_text(pc, "DT", true);
    move_cursor(pc, 15, 61);
    put_text(pc, "Obj Analysis", true);
    move_cursor(pc, 16, 61);
    put_text(pc, "=============", true);
    parameter_line(pc, 18, 63, "Gain =", grid.analysis_gain);
    parameter_line(pc, 19, 63, "C = ", grid.analysis_c);
}

// A run on any scheme but the classic one, or on the hemisphere, says so, in a place no other
// text of the analysis map (or of the run's progress) takes on that screen. No new line: the
// place may be the last row, which must not scroll.
void show_scheme_text(KovraRun& run) {
    if (is_classic_run(run))
        return;
    VirtualPc& pc = run.pc;
    const std::string text = run.domain == ForecastDomain::hemisphere
                                 ? domain_panel_text(run.domain)
                                 : scheme_panel_text(run.scheme);
    if (run.display.map_layout == MapLayout::four_panels) {
        // After the title, whose longest form (a September date) ends in column 31; the
        // title of the top-right panel begins in column 45, and the text ends at least one
        // column before it ("(hemisphere)" is the longest, so it starts a column earlier).
        const std::string words = "(" + text.substr(text.find(':') + 2) + ")";
        move_cursor(pc, 14, std::min(33, 44 - static_cast<int>(words.size())));
        put_text(pc, words, false);
        return;
    }
    const TextPlace at = screen_table(run.display.screen_mode).scheme_text;
    move_cursor(pc, at.row, at.column);
    put_text(pc, text, false);
}

}  // namespace

std::string scheme_panel_text(const ForecastScheme& scheme) {
    return " Scheme: " + std::string(scheme_preset_name(scheme));
}

std::string domain_panel_text(ForecastDomain domain) {
    return " Domain: " + std::string(domain_name(domain));
}

bool is_classic_run(const KovraRun& run) {
    return run.domain == ForecastDomain::regional && is_classic(run.scheme);
}

std::string analysis_date_text(const DriverState& d) {
    return d.input_day_text + month_name(d.month_names, d.input_month) + d.input_time_text;
}

void show_analysis_panel(KovraRun& run) {
    VirtualPc& pc = run.pc;
    ModelGrid& grid = run.grid;

    for (int i = 1; i <= grid.grid_columns; ++i) {
        for (int j = 1; j <= grid.grid_rows; ++j) {
            grid.display_heights(i, j) =
                static_cast<float>(static_cast<double>(grid.geopotential[LEVEL_PREVIOUS](i, j)) /
                                   HEIGHT_DISPLAY_DIVISOR);
        }
    }

    const std::string date = analysis_date_text(run.driver);
    if (run.display.map_layout == MapLayout::four_panels) {
        place_map_background(pc, run.geometry, run.pictures, MapPanel::top_left,
                             run.display.screen_mode);
        move_cursor(pc, 14, 4);
        put_text(pc, " ANALYSIS - " + date, true);
        show_scheme_text(run);
        return;
    }
    const ScreenTable& screen = screen_table(run.display.screen_mode);
    place_map_background(pc, run.geometry, run.pictures, MapPanel::full_size,
                         run.display.screen_mode);
    move_cursor(pc, screen.title.row, screen.title.column);
    if (screen.long_titles) {
        put_text(pc, "  - Analysis - " + date, true);
    } else {
        put_text(pc, " Analysis - " + date, true);
    }
    if (screen.parameter_block) {
        show_parameter_block(pc, run.settings, grid);
    }
    show_scheme_text(run);
}
