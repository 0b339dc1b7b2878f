// The two orderly stops of the model end the program with the texts on the screen, as they
// always have, and with a non-zero exit status and a line on standard error, so that a script
// running KOVRA sees the forecast failed.
#include "forecast/driver/display_hooks.h"

#include "forecast/driver/analysis_panel.h"
#include "forecast/driver/map_display.h"
#include "forecast/driver/map_panels.h"

namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

}  // namespace

void show_smoothing_text(KovraRun& run, bool shown) {
    move_cursor(run.pc, 22, 56);
    put_text(run.pc, shown ? "SMOOTHING" : "          ", true);
}

void show_sweep_count_text(KovraRun& run, int sweep_count) {
    VirtualPc& pc = run.pc;
    const float mode = run.settings.screen_mode;
    const float count = static_cast<float>(sweep_count);
    run.run_export.sweeps = sweep_count;
    if (mode == 12) {
        move_cursor(pc, 24, 54);
        put_text(pc, "Iteration ", false);
        put_number(pc, count);
        put_text(pc, "", true);
    } else if (mode == 9) {
        move_cursor(pc, 12, 72);
        put_text(pc, "Iter ", true);
        move_cursor(pc, 13, 72);
        put_number(pc, count);
        put_text(pc, "", true);
    } else if (mode == 2) {
        move_cursor(pc, 12, 77);
        put_number(pc, count);
        put_text(pc, "", true);
    }
}

void show_hour_text(KovraRun& run, float forecast_hour) {
    VirtualPc& pc = run.pc;
    const float mode = run.settings.screen_mode;
    if (exporting(run.run_export)) {
        // The pass that made this step smoothed when its count went back to 0.
        const bool smoothed = run.settings.smooth_every == 1 || run.grid.steps_since_smoothing == 0;
        run.run_export.log.push_back({forecast_hour, run.run_export.sweeps, smoothed});
    }
    if (mode == 12) {
        move_cursor(pc, 23, 56);
        put_text(pc, "Hour - ", false);
        put_number(pc, forecast_hour, "##.#");
        put_text(pc, "", true);
    } else if (mode == 9) {
        move_cursor(pc, 15, 72);
        put_text(pc, "Hour", true);
        move_cursor(pc, 16, 72);
        put_number(pc, forecast_hour, "##.#");
        put_text(pc, "", true);
    } else if (mode == 2) {
        move_cursor(pc, 15, 77);
        put_number(pc, forecast_hour, "##.#");
        put_text(pc, "", true);
    }
}

ForecastDisplay make_forecast_display(KovraRun& run) {
    ForecastDisplay display;
    display.show_smoothing = [&run](bool shown) { show_smoothing_text(run, shown); };
    display.show_sweep_count = [&run](int count) { show_sweep_count_text(run, count); };
    display.show_hour = [&run](float hour) { show_hour_text(run, hour); };
    display.show_analysis_panel = [&run] { show_analysis_panel(run); };
    display.show_forecast_frame = [&run](int hour) { show_forecast_frame(run, hour); };
    display.show_fields_and_wait = [&run](int map_hour) {
        return show_fields_and_wait(run, map_hour);
    };
    display.stop_solver_failed = [&run] {
        put_text(run.pc, "relaxation scheme failed convergence test!!! ", true);
        end_program_failed(run.pc, "KOVRA: the tendency solver failed to converge in " +
                                       std::to_string(MAX_SWEEPS + 1) + " sweeps at hour " +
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
        end_program_failed(pc, "KOVRA: " + run.driver.input_file_name + ": " + trimmed(first_line));
    };
    return display;
}
