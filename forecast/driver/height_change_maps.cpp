// The four maps share one fresh screen in the four-panel layout and are drawn without a key
// between them; in the full-size layout each fills the screen and is followed by the menu bar
// (screen 12) or a print prompt and a key (screens 9 and 2). The prompt is wiped before a dump
// so the printout shows the map alone. After the last map one more key (four panels, screens
// 9 and 2) may print it once more; then the input file is closed and the program ends.
#include "forecast/driver/height_change_maps.h"

#include "forecast/driver/analysis_panel.h"
#include "forecast/driver/map_display.h"
#include "forecast/driver/map_panels.h"
#include "forecast/graphics/extremum_marks.h"
#include "forecast/graphics/map_menu.h"

namespace {

struct HeightChangeMap {
    const char* export_name;
    MapPanel panel;
    int row, column;
    const char* four_panel;
    const char* full_size_mode12;  // the initial map's title continues with the date
    const char* full_size_small;
};

const HeightChangeMap HEIGHT_CHANGE_MAPS[] = {
    {"height_change_initial", MapPanel::top_left, 14, 5, " INITIAL HEIGHT CHANGE ",
     "Initial Height Change - ", "Initial Height Change"},
    {"height_change_00-12", MapPanel::top_right, 14, 45, "00-12 Hour Height Change",
     "00-12 Hour Height Change", "00-12 Hour Height Change"},
    {"height_change_12-24", MapPanel::bottom_left, 28, 5, " 12-24 Hour Height Change",
     "12-24 Hour Height Change", "12-24 Hour Height Change"},
    {"height_change_24-36", MapPanel::bottom_right, 28, 45, " 24-36 Hour Height Change",
     "24-36 Hour Height Change", "24-36 Hour Height Change"},
};

void fill_display_heights(KovraRun& run, const GridField& change) {
    for (int i = 1; i <= run.geometry.grid_columns; ++i) {
        for (int j = 1; j <= run.geometry.grid_rows; ++j) {
            run.grid.display_heights(i, j) = change(i, j);
        }
    }
}

void show_frame_and_title(KovraRun& run, const HeightChangeMap& map, bool initial) {
    VirtualPc& pc = run.pc;
    const RunSettings& s = run.settings;
    if (s.map_layout == 4) {
        place_map_background(run, map.panel);
        move_cursor(pc, map.row, map.column);
        put_text(pc, map.four_panel, true);
    } else if (s.map_layout == 1) {
        clear_screen(pc);
        place_map_background(run, MapPanel::full_size);
        if (s.screen_mode == 12) {
            move_cursor(pc, 24, 9);
            if (initial) {
                put_text(pc, std::string(map.full_size_mode12) + analysis_date_text(run.driver),
                         true);
            } else {
                put_text(pc, map.full_size_mode12, true);
            }
        } else if (s.screen_mode == 9 || s.screen_mode == 2) {
            move_cursor(pc, 23, 7);
            put_text(pc, map.full_size_small, true);
        }
    }
}

// The print prompt and key of a full-size map on screens 9 and 2; "e" is no key here.
void prompt_print_key(KovraRun& run) {
    VirtualPc& pc = run.pc;
    move_cursor(pc, 23, 35);
    put_text(pc, "To Print Map...Type 'P'", true);
    const std::string key = read_map_key(run);
    if (key == "P" || key == "p") {
        reset_world_window(pc);
        move_cursor(pc, 23, 35);
        put_text(pc, std::string(24, ' '), true);
        dump_screen_to_printer(pc, run.printer, run.settings.screen_mode);
    }
}

}  // namespace

void show_height_change_maps(KovraRun& run) {
    VirtualPc& pc = run.pc;
    const RunSettings& s = run.settings;
    DriverState& d = run.driver;
    ModelGrid& grid = run.grid;
    const MapGeometry& g = run.geometry;
    const bool full_size_menu = s.map_layout != 4 && s.screen_mode == 12;

    clear_screen(pc);
    for (int k = 0; k < 4; ++k) {
        const HeightChangeMap& map = HEIGHT_CHANGE_MAPS[k];
        const bool initial = k == 0;
        if (!initial) {
            reset_world_window(pc);
        }
        if (initial) {
            fill_display_heights(run, grid.initial_height_change);
        }
        show_frame_and_title(run, map, initial);
        if (!initial) {
            fill_display_heights(run, grid.height_change[k]);
        }
        if (initial && grid.display_heights(1, 1) == MISSING_VALUE) {
            if (s.map_layout == 4) {
                move_cursor(pc, 8, 11);
            } else {
                move_cursor(pc, 15, 15);
            }
            put_text(pc, "Not Available", true);
        }
        mark_extrema(pc, run.fonts, g, grid.display_heights, g.grid_columns, g.grid_rows,
                     s.map_layout, s.screen_mode);
        if (initial) {
            if (s.screen_mode > 2) {
                d.line_colour = 15;
            }
            d.contour_style = 0;
            set_contour_levels(d, -240, 10, 50);
        }
        draw_field_contours(run, grid.display_heights);
        write_field_table(run.run_export, map.export_name, "height_change_m", grid.display_heights,
                          g.grid_columns, g.grid_rows, g.grid_x, g.grid_y);

        if (s.map_layout == 4) {
            continue;
        }
        if (full_size_menu) {
            reset_world_window(pc);
            run_map_menu(pc, run.fonts, run.printer, s.screen_mode);
        } else {
            prompt_print_key(run);
        }
    }

    if (!full_size_menu) {
        reset_world_window(pc);
        const std::string key = read_map_key(run);
        if (key == "P" || key == "p") {
            dump_screen_to_printer(pc, run.printer, s.screen_mode);
        }
    }
    close_file(pc.files, d.input_file);
    end_program(pc);
}
