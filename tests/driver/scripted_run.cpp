/*
 * Plays a scripted session of the program inside a virtual PC and records what a test can look at
 * afterwards. The front end's callbacks take steps from one shared queue, in order, and copy the
 * screen into the result as each wait begins. The helpers prepare the folder first, since the run
 * reads its settings from there, and read single rows out of the copied screens.
 */
#include "tests/driver/scripted_run.h"

#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>

#include "forecast/driver/working_folder.h"

namespace fs = std::filesystem;

// The pointers lead into waits, so they hold just as long as this run lives and its waits are
// unchanged.
std::vector<const WaitSnapshot*> ScriptedRun::key_waits() const {
    std::vector<const WaitSnapshot*> keys;
    for (const WaitSnapshot& wait : waits) {
        if (wait.kind == WaitKind::key) {
            keys.push_back(&wait);
        }
    }
    return keys;
}

void make_test_working_folder(const fs::path& folder) {
    make_working_folder(fs::path(SOURCE_ROOT) / "data", folder);
}

// Puts the value after the last comma of the line and keeps its kind of line end. A line without a
// comma is replaced whole, since npos + 1 is 0; a number past the last line changes nothing.
void set_kovra_setting(const fs::path& folder, int setting, const std::string& value) {
    std::ifstream in(folder / "KOVRA.d", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::string out;
    int line_number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string one = text.substr(at, end - at);
        if (++line_number == setting) {
            const size_t comma = one.rfind(',');
            const bool crlf = one.size() >= 2 && one[one.size() - 2] == '\r';
            one = one.substr(0, comma + 1) + value + (crlf ? "\r\n" : "\n");
        }
        out += one;
        at = end;
    }
    std::ofstream(folder / "KOVRA.d", std::ios::binary | std::ios::trunc) << out;
}

ScriptedRun run_scripted(const fs::path& folder, std::vector<ScriptStep> script,
                         const DriverOptions& options, bool hold_screen) {
    ScriptedRun result;
    std::deque<ScriptStep> steps(script.begin(), script.end());

    VirtualPc pc;
    init_virtual_pc(pc);
    pc.files.directory = folder.string();
    pc.printer.destination = (folder / "KOVRA.PRN").string();
    pc.front.wait_begins = [&result](VirtualPc& p, WaitKind kind) {
        result.waits.push_back({kind, p.video_mode, p.screen, p.text});
    };
    pc.front.next_answer_line = [&steps](VirtualPc&, std::string& answer) {
        // A key step at the front stays in the queue and counts in steps_left.
        if (steps.empty() || !steps.front().answer_line) {
            return false;
        }
        answer = steps.front().text;
        steps.pop_front();
        return true;
    };
    pc.front.fetch_keys = [&steps](VirtualPc& p, WaitKind) {
        // An answer line at the front when a key is wanted ends the run just as an empty script
        // does.
        if (steps.empty() || steps.front().answer_line) {
            try {
                end_program(p);
            } catch (ProgramEnd& end) {
                // The exception is caught by reference, so the bare throw passes on this same
                // object with status 99.
                end.status = 99;
                end.message = "key script ran out";
                throw;
            }
        }
        p.keys.pending.push_back(steps.front().text);
        steps.pop_front();
    };
    if (hold_screen) {
        pc.front.hold_after_error = [&result](VirtualPc& p) { result.held.push_back(p.text); };
    }

    std::ostringstream errors;
    // Standard error must get its own buffer back before errors goes out of scope.
    std::streambuf* const saved = std::cerr.rdbuf(errors.rdbuf());
    result.status = run_kovra(pc, options);
    std::cerr.rdbuf(saved);
    result.error_output = errors.str();
    result.steps_left = steps.size();

    // Without a spool file, or with a folder of that name, printer_bytes stays empty.
    if (fs::is_regular_file(folder / "KOVRA.PRN")) {
        std::ifstream spool(folder / "KOVRA.PRN", std::ios::binary);
        result.printer_bytes.assign(std::istreambuf_iterator<char>(spool), {});
    }
    return result;
}

std::string text_row(const TextScreen& text, int row) {
    std::string out;
    for (int c = 0; c < text.columns; ++c) {
        out += text.cells[static_cast<size_t>(row - 1) * text.columns + c].ch;
    }
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole string is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}
