// Every analysis and forecast map ends with the common display step: the height and
// vorticity contours, the vorticity extremum marks (even with the vorticity contours off), the
// fields exported when asked, then the forecaster's key or menu. The two orderly stops of the
// model end the program with the texts on the screen, as they always have, and with a non-zero
// exit status and a line on standard error, so that a script running KOVRA sees the forecast
// failed.
#include "forecast/driver/display_hooks.h"

#include <iostream>

#include "forecast/driver/analysis_panel.h"
#include "forecast/driver/forecast_file_export.h"
#include "forecast/driver/valid_time.h"
#include "forecast/maps/map_display.h"
#include "forecast/maps/map_panels.h"
#include "forecast/maps/screen_table.h"
#include "forecast/model/initial_state.h"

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
    keep_map_fields(run, map_hour);
}

// Ends the program with a non-zero status and a line for standard error, after the screen
// texts of an orderly stop are written.
[[noreturn]] void end_program_failed(VirtualPc& pc, const std::string& message) {
    try {
        end_program(pc);
    } catch (ProgramEnd& end) {
        end.status = 1;
        end.message = message;
        throw;
    }
}

// A progress text where the screen's table puts it; a screen without a place for it shows
// nothing.
void show_progress(VirtualPc& pc, const ProgressText& place, float value, const char* picture) {
    if (place.caption) {
        move_cursor(pc, place.caption_at.row, place.caption_at.column);
        put_text(pc, place.caption, !place.value_after_caption);
    }
    if (!place.caption || !place.value_after_caption) {
        move_cursor(pc, place.value_at.row, place.value_at.column);
    }
    if (picture) {
        put_number(pc, value, picture);
    } else {
        put_number(pc, value);
    }
    put_text(pc, "", true);
}

// The forecast map's note on a scheme other than the classic one or on the hemisphere: its
// valid time, when the input's name gives it, and the unit of its heights. The classic maps
// carry none.
std::string forecast_note(const KovraRun& run, int hour) {
    if (is_classic_run(run)) {
        return {};
    }
    const std::optional<ReferenceTime> valid =
        valid_time(run.driver.input_file_name, run.run_export.year, hour);
    return valid ? " " + valid_time_text(*valid) + ", heights in dam" : " heights in dam";
}

}  // namespace

MapContinuation show_fields_and_wait(KovraRun& run, int map_hour) {
    draw_heights_and_vorticity(run.pc, run.fonts, run.geometry, run.display, run.contours,
                               run.grid.display_heights, run.grid.display_vorticity);
    mark_field_extrema(run.pc, run.fonts, run.geometry, run.display, run.grid.display_vorticity);
    export_map_fields(run, map_hour);
    take_forecasters_turn(run.pc, run.fonts, run.printer, run.display, map_hour);

    if (map_hour == 0) {
        return MapContinuation::begin_time_steps;
    }
    if (map_hour < 36) {
        return MapContinuation::next_time_step;
    }
    return MapContinuation::height_change_maps;
}

void show_smoothing_text(KovraRun& run, bool shown) {
    const std::optional<TextPlace>& place = screen_table(run.display.screen_mode).smoothing;
    if (!place) {
        return;
    }
    move_cursor(run.pc, place->row, place->column);
    put_text(run.pc, shown ? "SMOOTHING" : "          ", true);
}

void show_sweep_count_text(KovraRun& run, int sweep_count) {
    run.run_export.sweeps = sweep_count;
    show_progress(run.pc, screen_table(run.display.screen_mode).sweep_count,
                  static_cast<float>(sweep_count), nullptr);
}

void show_hour_text(KovraRun& run, float forecast_hour) {
    if (exporting(run.run_export)) {
        // The pass that made this step smoothed when its count went back to 0.
        // The hemispheric model neither smooths nor solves.
        const bool smoothed =
            run.domain == ForecastDomain::regional &&
            (run.settings.smooth_every == 1 || run.grid.steps_since_smoothing == 0);
        run.run_export.log.push_back({forecast_hour, run.run_export.sweeps, smoothed});
    }
    show_progress(run.pc, screen_table(run.display.screen_mode).hour, forecast_hour, "##.#");
}

ForecastDisplay make_forecast_display(KovraRun& run) {
    ForecastDisplay display;
    display.show_smoothing = [&run](bool shown) { show_smoothing_text(run, shown); };
    display.show_sweep_count = [&run](int count) { show_sweep_count_text(run, count); };
    display.show_hour = [&run](float hour) { show_hour_text(run, hour); };
    display.show_analysis_panel = [&run] { show_analysis_panel(run); };
    display.show_forecast_frame = [&run](int hour) {
        show_forecast_frame(run.pc, run.geometry, run.pictures, run.display, hour,
                            forecast_note(run, hour));
    };
    display.show_fields_and_wait = [&run](int map_hour) {
        return show_fields_and_wait(run, map_hour);
    };
    display.stop_solver_failed = [&run] {
        put_text(run.pc, "relaxation scheme failed convergence test!!! ", true);
        end_program_failed(run.pc, "KOVRA: the tendency solver failed to converge in " +
                                       std::to_string(FAILING_SWEEP) + " sweeps at hour " +
                                       format_number(run.grid.forecast_hour, "##.#") +
                                       "; the forecast was stopped");
    };
    display.stop_unusable_heights = [&run](const std::string& first_line,
                                           const std::string& second_line) {
        VirtualPc& pc = run.pc;
        clear_screen(pc);
        move_cursor(pc, 10, 10);
        put_text(pc, first_line, true);
        move_cursor(pc, 11, 10);
        put_text(pc, second_line, true);
        end_program_failed(
            pc, "KOVRA: " + run.driver.input_file_name + ": " + unpadded_message_line(first_line));
    };
    display.show_warning = [&run](const std::string& warning) {
        std::cerr << "KOVRA: warning: " << warning << "\n";
        run.run_export.warnings.push_back(warning);
    };
    return display;
}
