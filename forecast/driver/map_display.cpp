// The common display step draws the two contour fields in a fixed order, heights then
// vorticity, and always marks the vorticity extrema, even with the vorticity contours off. The
// contour settings live in DriverState because the plotter's sign colouring writes into
// line_colour and the height-change maps go on from the colour the last map left. Which wait
// follows depends on the layout and screen: none for the first three panels, one key at the
// 36-hour panel, the menu bar on full-size maps of screen 12, single keys on screens 9 and 2.
#include "forecast/driver/map_display.h"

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
                  g.frame_y1, g.frame_y2, d.line_colour, d.contour_style, run.settings.map_layout,
                  run.settings.screen_mode);
}

void print_screen(KovraRun& run) {
    reset_world_window(run.pc);
    dump_screen_to_printer(run.pc, run.printer, run.settings.screen_mode);
}

std::string read_map_key(KovraRun& run) {
    std::string key = poll_key(run.pc);
    while (key.empty()) {
        key = poll_key(run.pc);
    }
    run.driver.key_text = key;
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

MapContinuation show_fields_and_wait(KovraRun& run, int map_hour) {
    VirtualPc& pc = run.pc;
    const RunSettings& s = run.settings;
    DriverState& d = run.driver;
    ModelGrid& grid = run.grid;
    const MapGeometry& g = run.geometry;

    d.line_colour = s.screen_mode == 2 ? 1.0f : 14.0f;
    d.contour_style = 0;
    set_contour_levels(d, 450, 6, 50);
    if (s.plot_heights == 1) {
        draw_field_contours(run, grid.display_heights);
    }

    d.contour_style = 1;
    d.line_colour = s.screen_mode == 2 ? 1.0f : 12.0f;
    set_contour_levels(d, -2, 2, 16);
    if (s.screen_mode > 2) {
        set_colour(pc, 15);
    }
    if (s.plot_vorticity == 1) {
        draw_field_contours(run, grid.display_vorticity);
    }

    mark_extrema(pc, run.fonts, g, grid.display_vorticity, g.grid_columns, g.grid_rows,
                 s.map_layout, s.screen_mode);
    export_map_fields(run, map_hour);

    if (s.map_layout == 4) {
        if (map_hour >= 36) {
            wait_for_map_key(run);
        }
    } else if (s.screen_mode == 12) {
        reset_world_window(pc);
        run_map_menu(pc, run.fonts, run.printer, s.screen_mode);
    } else if (s.screen_mode == 9) {
        move_cursor(pc, 22, 35);
        put_text(pc, "To Print Map...Type 'P'...To End 'E'", true);
        move_cursor(pc, 23, 40);
        put_text(pc, "Type Any Key To Continue", true);
        wait_for_map_key(run);
    } else {
        wait_for_map_key(run);
    }

    if (map_hour == 0) {
        return MapContinuation::begin_time_steps;
    }
    if (map_hour < 36) {
        return MapContinuation::next_time_step;
    }
    return MapContinuation::height_change_maps;
}
