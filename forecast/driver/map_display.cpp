// The common display step draws the two contour fields in a fixed order, heights then
// vorticity, and always marks the vorticity extrema, even with the vorticity contours off. The
// contour settings live in DriverState because the plotter's sign colouring writes into
// line_colour and the height-change maps go on from the colour the last map left. Which wait
// follows depends on the layout and screen: none for the first three panels, one key at the
// 36-hour panel, the menu bar on full-size maps of screen 12, single keys on screens 9 and 2.
#include "forecast/driver/map_display.h"

#include "forecast/driver/screen_table.h"
#include "forecast/graphics/extremum_marks.h"
#include "forecast/graphics/map_menu.h"

namespace {

// The export names of the four maps of the forecast.
const char* map_export_name(int map_hour) {
    switch (map_hour) {
        case 0:
            return "analysis";
        case 12:
            return "12h";
        case 24:
            return "24h";
        default:
            return "36h";
    }
}

void export_map_fields(KovraRun& run, int map_hour) {
    if (!exporting(run.run_export)) {
        return;
    }
    const MapGeometry& g = run.geometry;
    const std::string name = map_export_name(map_hour);
    write_field_table(run.run_export, name + "_heights", "height_dam", run.grid.display_heights,
                      g.grid_columns, g.grid_rows, g.grid_x, g.grid_y);
    write_field_table(run.run_export, name + "_vorticity", "absolute_vorticity_1e-5_per_s",
                      run.grid.display_vorticity, g.grid_columns, g.grid_rows, g.grid_x, g.grid_y);
}

// The key wait of a map: "e" ends the run, "p" prints and goes on, any other key goes on.
void wait_for_map_key(KovraRun& run) {
    const std::string key = read_map_key(run);
    if (key == "e" || key == "E") {
        end_program(run.pc);
    }
    if (key == "p" || key == "P") {
        print_screen(run);
    }
}

}  // namespace

void set_contour_levels(DriverState& d, float first, float step, int count) {
    d.level_count = count;
    for (int k = 0; k < count && k < CONTOUR_LEVEL_ENTRIES; ++k) {
        d.contour_levels[k] = static_cast<float>(first + static_cast<double>(k) * step);
    }
}

void draw_field_contours(KovraRun& run, const GridField& field) {
    const MapGeometry& g = run.geometry;
    DriverState& d = run.driver;
    draw_contours(run.pc, run.fonts, run.contours, field, g.grid_columns, g.grid_rows, 1, 1,
                  g.grid_x, g.grid_y, d.level_count, d.contour_levels, g.frame_x1, g.frame_x2,
                  g.frame_y1, g.frame_y2, d.line_colour, setting_value(d.contour_style),
                  setting_value(run.display.map_layout), setting_value(run.display.screen_mode));
}

void mark_field_extrema(KovraRun& run, const GridField& field) {
    const MapGeometry& g = run.geometry;
    mark_extrema(run.pc, run.fonts, g, field, g.grid_columns, g.grid_rows,
                 setting_value(run.display.map_layout), setting_value(run.display.screen_mode));
}

void show_map_menu(KovraRun& run) {
    reset_world_window(run.pc);
    run_map_menu(run.pc, run.fonts, run.printer, setting_value(run.display.screen_mode));
}

void print_screen(KovraRun& run) {
    reset_world_window(run.pc);
    dump_screen_to_printer(run.pc, run.printer, setting_value(run.display.screen_mode));
}

std::string read_map_key(KovraRun& run) {
    std::string key = poll_key(run.pc);
    while (key.empty()) {
        key = poll_key(run.pc);
    }
    return key;
}

[[noreturn]] void end_program_failed(VirtualPc& pc, const std::string& message) {
    try {
        end_program(pc);
    } catch (ProgramEnd& end) {
        end.status = 1;
        end.message = message;
        throw;
    }
}

namespace {

// Heights in yellow (450 to 744 dam every 6), vorticity in light red (-2 to 28 every 2); on
// the two-colour screen both in its one drawing colour.
void draw_height_and_vorticity(KovraRun& run, const ScreenTable& screen) {
    DriverState& d = run.driver;
    d.line_colour = static_cast<float>(screen.height_line_colour);
    d.contour_style = ContourStyle::solid_labelled;
    set_contour_levels(d, 450, 6, 50);
    if (run.display.plot_heights) {
        draw_field_contours(run, run.grid.display_heights);
    }

    d.contour_style = ContourStyle::patterned;
    d.line_colour = static_cast<float>(screen.vorticity_line_colour);
    set_contour_levels(d, -2, 2, 16);
    if (screen.marks_text_colour) {
        set_colour(run.pc, *screen.marks_text_colour);
    }
    if (run.display.plot_vorticity) {
        draw_field_contours(run, run.grid.display_vorticity);
    }
}

// The forecaster's turn: none for the first three panels, one key at the 36-hour panel, the
// menu bar or the screen's prompts and a key on a full-size map.
void forecasters_turn(KovraRun& run, const ScreenTable& screen, int map_hour) {
    if (run.display.map_layout == MapLayout::four_panels) {
        if (map_hour >= 36) {
            wait_for_map_key(run);
        }
        return;
    }
    if (screen.map_menu) {
        show_map_menu(run);
        return;
    }
    for (const std::optional<PromptLine>& prompt : screen.map_prompts) {
        if (prompt) {
            move_cursor(run.pc, prompt->at.row, prompt->at.column);
            put_text(run.pc, prompt->text, true);
        }
    }
    wait_for_map_key(run);
}

}  // namespace

MapContinuation show_fields_and_wait(KovraRun& run, int map_hour) {
    const ScreenTable& screen = screen_table(run.display.screen_mode);
    draw_height_and_vorticity(run, screen);
    mark_field_extrema(run, run.grid.display_vorticity);
    export_map_fields(run, map_hour);
    forecasters_turn(run, screen, map_hour);

    if (map_hour == 0) {
        return MapContinuation::begin_time_steps;
    }
    if (map_hour < 36) {
        return MapContinuation::next_time_step;
    }
    return MapContinuation::height_change_maps;
}
