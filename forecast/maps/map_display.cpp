// A forecast map draws its two contour fields in a fixed order, heights then vorticity; the
// caller marks the vorticity extrema after them, even with the vorticity contours off. The
// contour settings are the caller's record because the plotter's sign colouring writes into
// the line colour and the height-change maps go on from the colour the last map left. Which
// wait follows a map depends on the layout and screen: none for the first three panels, one
// key at the 36-hour panel, the menu bar on full-size maps of screen 12, single keys on
// screens 9 and 2.
#include "forecast/maps/map_display.h"

#include "forecast/graphics/extremum_marks.h"
#include "forecast/graphics/map_menu.h"
#include "forecast/maps/screen_table.h"

namespace {

// The key wait of a map: "e" ends the run, "p" prints and goes on, any other key goes on.
void wait_for_map_key(VirtualPc& pc, PrinterDump& printer, ScreenMode screen_mode) {
    const std::string key = read_map_key(pc);
    if (key == "e" || key == "E") {
        end_program(pc);
    }
    if (key == "p" || key == "P") {
        print_screen(pc, printer, screen_mode);
    }
}

}  // namespace

void draw_field_contours(VirtualPc& pc, const StrokeFonts& fonts, const MapGeometry& g,
                         const DisplaySettings& display, MapContours& contours,
                         const GridField& field) {
    draw_contours(pc, fonts, contours.plotter, field, g.grid_columns, g.grid_rows, 1, 1, g.grid_x,
                  g.grid_y, contours.level_count, contours.levels, g.frame_x1, g.frame_x2,
                  g.frame_y1, g.frame_y2, contours.line_colour, setting_value(contours.style),
                  setting_value(display.map_layout), setting_value(display.screen_mode));
}

void mark_field_extrema(VirtualPc& pc, const StrokeFonts& fonts, const MapGeometry& g,
                        const DisplaySettings& display, const GridField& field) {
    mark_extrema(pc, fonts, g, field, g.grid_columns, g.grid_rows,
                 setting_value(display.map_layout), setting_value(display.screen_mode));
}

// Heights in yellow (450 to 744 dam every 6), vorticity in light red (-2 to 28 every 2); on
// the two-colour screen both in its one drawing colour.
void draw_heights_and_vorticity(VirtualPc& pc, const StrokeFonts& fonts, const MapGeometry& g,
                                const DisplaySettings& display, MapContours& contours,
                                const GridField& heights, const GridField& vorticity) {
    const ScreenTable& screen = screen_table(display.screen_mode);
    contours.line_colour = static_cast<float>(screen.height_line_colour);
    contours.style = ContourStyle::solid_labelled;
    set_contour_levels(contours, 450, 6, 50);
    if (display.plot_heights) {
        draw_field_contours(pc, fonts, g, display, contours, heights);
    }

    contours.style = ContourStyle::patterned;
    contours.line_colour = static_cast<float>(screen.vorticity_line_colour);
    set_contour_levels(contours, -2, 2, 16);
    if (screen.marks_text_colour) {
        set_colour(pc, *screen.marks_text_colour);
    }
    if (display.plot_vorticity) {
        draw_field_contours(pc, fonts, g, display, contours, vorticity);
    }
}

void take_forecasters_turn(VirtualPc& pc, const StrokeFonts& fonts, PrinterDump& printer,
                           const DisplaySettings& display, int map_hour) {
    if (display.map_layout == MapLayout::four_panels) {
        if (map_hour >= 36) {
            wait_for_map_key(pc, printer, display.screen_mode);
        }
        return;
    }
    const ScreenTable& screen = screen_table(display.screen_mode);
    if (screen.map_menu) {
        show_map_menu(pc, fonts, printer, display.screen_mode);
        return;
    }
    for (const std::optional<PromptLine>& prompt : screen.map_prompts) {
        if (prompt) {
            move_cursor(pc, prompt->at.row, prompt->at.column);
            put_text(pc, prompt->text, true);
        }
    }
    wait_for_map_key(pc, printer, display.screen_mode);
}

std::string read_map_key(VirtualPc& pc) {
    std::string key = poll_key(pc);
    while (key.empty()) {
        key = poll_key(pc);
    }
    return key;
}

void show_map_menu(VirtualPc& pc, const StrokeFonts& fonts, PrinterDump& printer,
                   ScreenMode screen_mode) {
    reset_world_window(pc);
    run_map_menu(pc, fonts, printer, setting_value(screen_mode));
}

void print_screen(VirtualPc& pc, PrinterDump& printer, ScreenMode screen_mode) {
    reset_world_window(pc);
    dump_screen_to_printer(pc, printer, setting_value(screen_mode));
}
