// Start-up reads the two state files in a fixed order: both are opened before either is read,
// so a missing one of either kind leaves the hand-over file as it was. The hand-over line is
// read and its file closed, then the nine settings are read and checked, and only then is the
// hand-over file rewritten with the flag 0: a short or refused settings file stops the run
// with the hand-over still as another program left it. Because names match without regard to
// case, writing "FILE2" replaces the "file2" that was read, so an automatic start is used by
// exactly one run. A name the hand-over could not carry back (a quote or a line end in it) is
// refused before anything is written, and the new line replaces the old one whole.
#include "forecast/driver/start_up.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "forecast/data_files/run_settings_file.h"
#include "forecast/driver/settings_check.h"
#include "forecast/maps/screen_table.h"
#include "forecast/services/files.h"
#include "forecast/services/number_format.h"
#include "safe_output/safe_output.h"

namespace {

// Read as "file2" and written back as "FILE2": the names match without regard to case, and
// the line goes back into the very file it came from.
const char* const HANDOVER_READ_NAME = "file2";
const char* const SETTINGS_NAME = "KOVRA.d";

// A state file that is not there gets a message that says how to make a working folder.
int open_state_file(FileTable& files, const char* name) {
    std::error_code error;
    if (!std::filesystem::exists(resolve_file_name(files, name), error)) {
        throw ServiceError(std::string(name) +
                           " not found in the current folder: run 'KOVRA --init DIR' to make a "
                           "working folder, then run KOVRA in DIR");
    }
    return open_text_input(files, name);
}

// Whether the file at path holds exactly these bytes.
bool file_holds(const std::string& path, const std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    std::string held(bytes.size() + 1, '\0');  // one more, to see a longer file
    file.read(held.data(), static_cast<std::streamsize>(held.size()));
    held.resize(static_cast<size_t>(file.gcount()));
    return file.eof() && held == bytes;
}

// The hand-over line goes into a temporary file beside the one read, which is then renamed over
// it: the file holds the old line or the new one, never a part, whatever stops the write. A
// hand-over that already holds the line (as the last run left it) is left as it is:
// writing it again would change nothing and cost a flush to the disk.
void write_handover(const std::string& path, const std::string& last_input_file) {
    std::string flag = format_number_text(0);
    flag.erase(0, 1);  // the number without its sign position
    const std::string line = "\"" + last_input_file + "\"," + flag + "\r\n";
    if (file_holds(path, line))
        return;
    try {
        write_whole_file(path, line);
    } catch (const OutputFileError& error) {
        throw ServiceError(std::string("FILE2: ") + error.what() + "; the hand-over is as it was");
    }
}

void show_setting(VirtualPc& pc, const char* caption, const char* value) {
    set_colour(pc, 7);
    put_text(pc, caption, false);
    set_colour(pc, 15);
    put_text(pc, value, true);
    set_colour(pc, 7);
}

void show_setting(VirtualPc& pc, const char* caption, float value, bool newline = true) {
    set_colour(pc, 7);
    put_text(pc, caption, false);
    set_colour(pc, 15);
    put_number(pc, value);
    if (newline) {
        put_text(pc, "", true);
    }
    set_colour(pc, 7);
}

void show_key_notice(VirtualPc& pc) {
    move_cursor(pc, 10, 20);
    put_text(pc, "You Are In Screen Mode 2.", true);
    move_cursor(pc, 11, 20);
    put_text(pc, "To Print A Map...Type 'P'", true);
    move_cursor(pc, 12, 20);
    put_text(pc, "To End The Program...Type 'E'", true);
    move_cursor(pc, 13, 20);
    put_text(pc, "To Continue...Hit Enter", true);
    input_number(pc);
}

void show_settings(VirtualPc& pc, const RunSettings& s, const DisplaySettings& display) {
    move_cursor(pc, 1, 1);
    show_setting(pc,
                 " Map = ", display.map_layout == MapLayout::four_panels ? "4-Panel" : "Full Size");
    if (display.plot_heights) {
        show_setting(pc, " Heights ", "Plotted");
    }
    if (display.plot_vorticity) {
        show_setting(pc, " Vorticity ", "Plotted");
    }
    show_setting(pc, " Graphics Screen ", s.screen_mode);
    show_setting(pc, " Smooth Every ", s.smooth_every, false);
    put_text(pc, "Timesteps", true);
    show_setting(pc, " Timestep = ", s.time_step_seconds);
    show_setting(pc, " Smoothing Parameter = ", s.smoothing_parameter);
    show_setting(pc, " Allowable Error Growth/12 hours (meters) = ", s.allowed_error_growth);
}

}  // namespace

void start_up(KovraRun& run) {
    VirtualPc& pc = run.pc;
    DriverState& d = run.driver;

    const int handover = open_state_file(pc.files, HANDOVER_READ_NAME);
    const int settings_file = open_state_file(pc.files, SETTINGS_NAME);

    // On a case-sensitive disk holding both "file2" and "FILE2", the one read is the one
    // rewritten, so another program's hand-over in the other is not overwritten.
    const std::string handover_on_disk = pc.files.open.at(handover).path;
    d.last_input_file = read_item_text(pc.files, handover);
    d.auto_start = read_item_number(pc.files, handover);
    close_file(pc.files, handover);
    if (!item_text_writable(d.last_input_file)) {
        throw ServiceError(std::string(HANDOVER_READ_NAME) + ": the input file name \"" +
                           d.last_input_file +
                           "\" holds a quote or a line end, which the hand-over cannot write "
                           "back; nothing was changed");
    }

    run.settings = read_run_settings(pc.files, settings_file);
    close_file(pc.files, settings_file);
    if (const auto refusal = check_run_settings(run.settings)) {
        throw ServiceError(std::string(SETTINGS_NAME) + ": " + *refusal);
    }
    run.display = display_settings_of(run.settings);
    const ScreenTable& screen = screen_table(run.display.screen_mode);

    write_handover(handover_on_disk, d.last_input_file);

    clear_screen(pc);
    if (screen.key_notice_at_start) {
        show_key_notice(pc);
    }
    clear_screen(pc);
    show_settings(pc, run.settings, run.display);
    run.printer.screen_max_y = screen.last_pixel_row;
}
