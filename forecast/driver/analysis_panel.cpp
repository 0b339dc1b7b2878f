#include "forecast/driver/analysis_panel.h"

#include "forecast/driver/map_panels.h"

namespace {

void parameter_line(VirtualPc& pc, int row, int column, const char* text, float value) {
    move_cursor(pc, row, column);
    put_text(pc, text, false);
    put_number(pc, value);
    put_text(pc, "", true);
}

}  // namespace

std::string analysis_date_text(const DriverState& d) {
    return d.input_day_text + month_name(d.month_names, d.input_month) + d.input_time_text;
}

void show_analysis_panel(KovraRun& run) {
    VirtualPc& pc = run.pc;
    const RunSettings& s = run.settings;
    ModelGrid& grid = run.grid;

    for (int i = 1; i <= grid.grid_columns; ++i) {
        for (int j = 1; j <= grid.grid_rows; ++j) {
            grid.display_heights(i, j) =
                static_cast<float>(static_cast<double>(grid.geopotential[LEVEL_PREVIOUS](i, j)) /
                                   HEIGHT_DISPLAY_DIVISOR);
        }
    }

    const std::string date = analysis_date_text(run.driver);
    if (s.map_layout == 4) {
        place_map_background(run, MapPanel::top_left);
        move_cursor(pc, 14, 4);
        put_text(pc, " ANALYSIS - " + date, true);
    }
    if (s.map_layout == 1) {
        place_map_background(run, MapPanel::full_size);
        if (s.screen_mode == 12) {
            move_cursor(pc, 24, 9);
            put_text(pc, "  - Analysis - " + date, true);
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
        } else {
            move_cursor(pc, 23, 7);
            put_text(pc, " Analysis - " + date, true);
        }
    }
}
