// The four maps share one fresh screen in the four-panel layout and are drawn without a key
// between them; in the full-size layout each fills the screen and is followed by the menu bar
// (screen 12) or a print prompt and a key (screens 9 and 2). The prompt is wiped before a dump
// so the printout shows the map alone. After the last map one more key (four panels, screens
// 9 and 2) may print it once more; then the input file is closed and the program ends.
#include "forecast/driver/height_change_maps.h"

#include "forecast/driver/analysis_panel.h"
#include "forecast/driver/forecast_file_export.h"
#include "forecast/maps/map_display.h"
#include "forecast/maps/map_panels.h"
#include "forecast/maps/screen_table.h"

namespace {

struct HeightChangeMap {
    const char* export_name;
    MapPanel panel;
    int row, column;
    const char* four_panel;
    const char* full_size_long;  // the 640 x 480 screen's; the initial map's goes on with the date
    const char* full_size_short;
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

// The contour input of a height-change map: the change itself, in metres.
void copy_change_into_display_heights(KovraRun& run, const GridField& change) {
    for (int i = 1; i <= run.geometry.grid_columns; ++i) {
        for (int j = 1; j <= run.geometry.grid_rows; ++j) {
            run.grid.display_heights(i, j) = change(i, j);
        }
    }
}

void show_frame_and_title(KovraRun& run, const HeightChangeMap& map, bool initial) {
    VirtualPc& pc = run.pc;
    if (run.display.map_layout == MapLayout::four_panels) {
        place_map_background(pc, run.geometry, run.pictures, map.panel, run.display.screen_mode);
        move_cursor(pc, map.row, map.column);
        put_text(pc, map.four_panel, true);
        return;
    }
    const ScreenTable& screen = screen_table(run.display.screen_mode);
    clear_screen(pc);
    place_map_background(pc, run.geometry, run.pictures, MapPanel::full_size,
                         run.display.screen_mode);
    move_cursor(pc, screen.title.row, screen.title.column);
    if (!screen.long_titles) {
        put_text(pc, map.full_size_short, true);
    } else if (initial) {
        put_text(pc, std::string(map.full_size_long) + analysis_date_text(run.driver), true);
    } else {
        put_text(pc, map.full_size_long, true);
    }
}

// Only the first grid point is looked at: the input file marks a missing change everywhere.
void mark_missing_initial_change(KovraRun& run) {
    if (run.grid.display_heights(1, 1) != MISSING_VALUE) {
        return;
    }
    if (run.display.map_layout == MapLayout::four_panels) {
        move_cursor(run.pc, 8, 11);
    } else {
        move_cursor(run.pc, 15, 15);
    }
    put_text(run.pc, "Not Available", true);
}

// The four maps share the contour settings: -240 to 250 m every 10, solid lines coloured by
// the sign of the level; the first map starts them, in white on the 16-colour screens, and
// the others go on from the colour the plotter left.
void start_height_change_contours(KovraRun& run) {
    MapContours& contours = run.contours;
    const ScreenTable& screen = screen_table(run.display.screen_mode);
    if (screen.height_change_line_colour) {
        contours.line_colour = static_cast<float>(*screen.height_change_line_colour);
    }
    contours.style = ContourStyle::solid_labelled;
    set_contour_levels(contours, -240, 10, 50);
}

// The print prompt and key of a full-size map without a menu bar; "e" is no key here. The
// prompt is wiped before a dump so the printout shows the map alone.
void prompt_print_key(KovraRun& run) {
    VirtualPc& pc = run.pc;
    const TextPlace prompt = screen_table(run.display.screen_mode).print_prompt;
    move_cursor(pc, prompt.row, prompt.column);
    put_text(pc, "To Print Map...Type 'P'", true);
    const std::string key = read_map_key(pc);
    if (key == "P" || key == "p") {
        reset_world_window(pc);
        move_cursor(pc, prompt.row, prompt.column);
        put_text(pc, std::string(24, ' '), true);
        print_screen(pc, run.printer, run.display.screen_mode);
    }
}

// One map: frame and title, the marks of its extrema, its contours, its export.
void draw_height_change_map(KovraRun& run, const HeightChangeMap& map, const GridField& change,
                            bool initial) {
    // The initial map's field is in place before its frame; the others' after it (the frame
    // does not depend on it).
    if (initial) {
        copy_change_into_display_heights(run, change);
    }
    show_frame_and_title(run, map, initial);
    if (!initial) {
        copy_change_into_display_heights(run, change);
    } else {
        mark_missing_initial_change(run);
    }
    mark_field_extrema(run.pc, run.fonts, run.geometry, run.display, run.grid.display_heights);
    if (initial) {
        start_height_change_contours(run);
    }
    draw_field_contours(run.pc, run.fonts, run.geometry, run.display, run.contours,
                        run.grid.display_heights);
    const MapGeometry& g = run.geometry;
    write_field_table(run.run_export, map.export_name, "height_change_m", run.grid.display_heights,
                      g.grid_columns, g.grid_rows, g.grid_x, g.grid_y);
}

}  // namespace

void show_height_change_maps(KovraRun& run) {
    VirtualPc& pc = run.pc;
    const bool four_panels = run.display.map_layout == MapLayout::four_panels;
    const bool menu_bar = !four_panels && screen_table(run.display.screen_mode).map_menu;
    const GridField* const changes[] = {&run.grid.initial_height_change, &run.grid.height_change[1],
                                        &run.grid.height_change[2], &run.grid.height_change[3]};

    clear_screen(pc);
    for (int k = 0; k < 4; ++k) {
        if (k > 0) {
            reset_world_window(pc);
        }
        draw_height_change_map(run, HEIGHT_CHANGE_MAPS[k], *changes[k], k == 0);
        keep_height_change(run, k, *changes[k]);
        if (k == 3) {
            write_forecast_file(run);  // every field of it is kept now
        }
        if (four_panels) {
            continue;  // the next map follows at once
        }
        if (menu_bar) {
            show_map_menu(pc, run.fonts, run.printer, run.display.screen_mode);
        } else {
            prompt_print_key(run);
        }
    }

    // One key more, after the four panels or the last map's prompt, may print them again.
    if (!menu_bar) {
        reset_world_window(pc);
        const std::string key = read_map_key(pc);
        if (key == "P" || key == "p") {
            dump_screen_to_printer(pc, run.printer, setting_value(run.display.screen_mode));
        }
    }
    close_file(pc.files, run.driver.input_file);
    end_program(pc);
}
