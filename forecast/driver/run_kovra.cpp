// A run is the five stages in order. Every way out ends at the bottom of run_kovra: the
// program's own end (end_program throws ProgramEnd after closing the files and writing the
// front end's last picture), a service error (shown on the screen, written on standard error,
// then the last picture and the files closed), or anything else that went wrong. The run log
// of an export is written on every way out, so a stopped run keeps what it had done.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forecast/driver/catalogue.h"
#include "forecast/driver/display_hooks.h"
#include "forecast/driver/error_line.h"
#include "forecast/driver/height_change_maps.h"
#include "forecast/driver/hemisphere_companion.h"
#include "forecast/driver/input_loading.h"
#include "forecast/driver/kovra_run.h"
#include "forecast/driver/printer_check.h"
#include "forecast/driver/program.h"
#include "forecast/driver/start_up.h"
#include "forecast/hemisphere/hemisphere_forecast.h"
#include "forecast/hemisphere_display/hemisphere_run.h"
#include "forecast/hemisphere_display/hemisphere_settings_text.h"

namespace {

// In a window the run's last screen stays up after an error; its last row says how to go on.
const char* const HOLD_NOTICE = "Press a key or close the window to end KOVRA.";

bool screen_is_held(const VirtualPc& pc) {
    return static_cast<bool>(pc.front.hold_after_error);
}

// The error line at the foot of the screen, in bright white, broken at blanks to fit the rows;
// above the last row when the screen is held, so that the notice goes below it.
void show_error_line(VirtualPc& pc, const std::string& message) {
    reset_text_window(pc);
    const int last_row = screen_is_held(pc) ? pc.text.rows - 1 : pc.text.rows;
    const std::vector<std::string> lines =
        error_screen_lines(message, pc.text.columns, std::max(1, last_row));
    const int first_row = std::max(1, last_row - static_cast<int>(lines.size()) + 1);
    set_colour(pc, 15);
    for (size_t n = 0; n < lines.size() && first_row + static_cast<int>(n) <= last_row; ++n) {
        move_cursor(pc, first_row + static_cast<int>(n), 1);
        put_text(pc, lines[n], false);
    }
}

// Closing can itself be refused (a printer that takes no more data): say so, once.
void close_quietly(VirtualPc& pc) {
    try {
        close_everything(pc);
    } catch (const ServiceError& error) {
        std::cerr << error.what() << "\n";
    }
}

// In a window the person reads the message before the window goes; a headless run ends at once.
void hold_after_error(VirtualPc& pc) {
    if (!screen_is_held(pc)) {
        return;
    }
    try {
        reset_text_window(pc);
        set_colour(pc, 7);
        move_cursor(pc, pc.text.rows, 1);
        put_text(pc, HOLD_NOTICE, false);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
    }
    pc.front.hold_after_error(pc);
}

// A run that cannot go on: its one line on standard error and at the foot of the screen, the
// end snapshot, every file closed, and in a window the screen held until the person has read it.
void end_on_error(VirtualPc& pc, const std::string& line) {
    std::cerr << standard_error_line(line) << "\n";
    try {
        show_error_line(pc, line);
        if (pc.front.wait_begins) {
            pc.front.wait_begins(pc, WaitKind::end);
        }
    } catch (const std::exception& again) {
        std::cerr << again.what() << "\n";
    } catch (const ProgramEnd&) {
    }
    close_quietly(pc);
    hold_after_error(pc);
}

void write_export_log(const KovraRun& run) {
    try {
        write_run_log(run.run_export, run.scheme, run.driver.input_file_name);
    } catch (const ServiceError& error) {
        std::cerr << error.what() << "\n";
    }
}

ModelStatus run_regional(KovraRun& run, const ForecastDisplay& display) {
    load_input_data(run, display);
    return run_forecast(run.grid, run.settings, run.scheme, display);
}

// The companion is read and checked before anything is drawn; the input file is loaded as for
// any run, its heights the start the hemispheric model's changes are added to.
ModelStatus run_on_hemisphere(KovraRun& run, const ForecastDisplay& display) {
    const HemisphereAnalysis companion = read_input_companion(run);
    load_input_data(run, display);
    try {
        return run_hemisphere_forecast(run.grid, companion, run.hemisphere, display);
    } catch (const std::invalid_argument& refused) {
        throw ServiceError(hemisphere_companion_name(run.driver.input_file_name) + ": " +
                           refused.what());
    }
}

}  // namespace

int run_kovra(VirtualPc& pc, const DriverOptions& options) {
    const std::unique_ptr<KovraRun> run(new KovraRun{pc});
    run->run_export.folder = options.export_folder;
    run->run_export.year = options.year;
    run->scheme = options.scheme;
    run->domain = options.domain;
    if (run->domain == ForecastDomain::hemisphere) {
        run->run_export.domain_lines = {"domain hemisphere"};
        for (const std::string& line : hemisphere_settings_lines(run->hemisphere))
            run->run_export.domain_lines.push_back(line);
    }
    int status = 0;
    try {
        const ForecastDisplay display = make_forecast_display(*run);
        refuse_working_file_as_printer(pc.printer, pc.files);
        start_up(*run);
        choose_input_file(*run);
        const ModelStatus model = run->domain == ForecastDomain::hemisphere
                                      ? run_on_hemisphere(*run, display)
                                      : run_regional(*run, display);
        if (model != ModelStatus::ok) {
            throw ServiceError("the model stopped the run before the 36-hour map");
        }
        show_height_change_maps(*run);
    } catch (const ProgramEnd& end) {
        status = end.status;
        if (!end.message.empty()) {
            std::cerr << end.message << "\n";
        }
        if (status != 0) {
            hold_after_error(pc);  // the model's own stop texts are on the screen
        }
    } catch (const ServiceError& error) {
        status = 1;
        end_on_error(pc, run_error_line(error.what()));
    } catch (const std::exception& error) {
        // Nothing the services report, yet the run cannot go on (memory, for one).
        status = 1;
        end_on_error(pc, std::string("KOVRA: ") + error.what());
    }
    write_export_log(*run);
    return status;
}
