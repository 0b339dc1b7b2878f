// Whole runs of KOVRA for tests: a working folder made from the project's data/, a front end
// that plays a list of keys and answer lines and keeps a copy of the screen at every wait, the
// printer spooled into the folder, and standard error captured.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "forecast/driver/program.h"
#include "forecast/services/virtual_pc.h"

struct ScriptStep {
    bool answer_line = false;  // an answer line typed up to Enter, else one key
    std::string text;
};
inline ScriptStep key(std::string text) {
    return {false, std::move(text)};
}
inline ScriptStep line(std::string text) {
    return {true, std::move(text)};
}
using Script = std::vector<ScriptStep>;
inline Script keys(std::initializer_list<const char*> texts) {
    Script steps;
    for (const char* text : texts) {
        steps.push_back(key(text));
    }
    return steps;
}
inline Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct WaitSnapshot {
    WaitKind kind = WaitKind::key;
    int video_mode = 0;
    Framebuffer screen;
    TextScreen text;
};

struct ScriptedRun {
    int status = -1;
    std::string error_output;  // what the run wrote on standard error
    std::vector<WaitSnapshot> waits;
    std::string printer_bytes;  // the spool file after the run
    size_t steps_left = 0;      // script steps not used
    // With a held screen (as in a window): the text grid when the run held it after stopping.
    std::vector<TextScreen> held;

    // The snapshots of the key waits (menus and map keys), in order.
    std::vector<const WaitSnapshot*> key_waits() const;
};

// Copies the working files of the project's data/ into folder.
void make_test_working_folder(const std::filesystem::path& folder);

// Replaces the value of line `setting` (1..9) of folder/KOVRA.d.
void set_kovra_setting(const std::filesystem::path& folder, int setting, const std::string& value);

// Runs KOVRA in folder with the script; a script that runs out ends the run with status 99.
// With hold_screen the front end holds the screen after an error, as the window does.
ScriptedRun run_scripted(const std::filesystem::path& folder, std::vector<ScriptStep> script,
                         const DriverOptions& options = {}, bool hold_screen = false);

// The text of one row (from 1) of a text grid, trailing blanks dropped.
std::string text_row(const TextScreen& text, int row);
