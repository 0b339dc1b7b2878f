// The hooks share one HeadlessRun, held by the FrontEnd's functions. A key wait calls
// wait_begins once and then fetch_keys until a key is pending. An answer line calls two hooks,
// wait_begins and next_answer_line (the services call them in that order; either order is
// taken): the first of the two counts the wait and takes its snapshot, the second only ends
// the pair. end_program calls wait_begins with WaitKind::end.
//
// At a wait the run copies the screen and its text; a thread of the picture queue makes the
// two files while the run goes on. Before the run can be kept waiting (reading more of a script
// from a stream, where a person or a program may be looking at the snapshots) and at the end,
// every snapshot is on the disk; one that could not be written stops the run at the next wait,
// or at the end, with its error.
#include "forecast/front_ends/front_end_headless.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "forecast/front_ends/picture_queue.h"
#include "forecast/front_ends/snapshot.h"

namespace {

struct HeadlessRun {
    HeadlessSettings settings;
    int waits = 0;                // waits begun so far
    int snapshots = 0;            // snapshots written so far
    bool line_wait_open = false;  // one hook of an answer line's pair has been called
    bool ended = false;
    PictureQueue pictures;  // the snapshots' pictures being written
};

void stop_on_failed_picture(const std::string& error) {
    if (!error.empty())
        throw ServiceError("snapshot: " + error);
}

void take_snapshot(HeadlessRun& run, const VirtualPc& pc, const char* kind) {
    if (run.settings.snapshot_folder.empty())
        return;
    stop_on_failed_picture(take_failure(run.pictures));
    std::string error;
    SnapshotFiles files = reusable_files(run.pictures);
    if (!prepare_snapshot(pc, run.settings.snapshot_folder, run.snapshots + 1, kind, files, &error))
        throw ServiceError("snapshot: " + error);
    queue_files(run.pictures, std::move(files));
    ++run.snapshots;
}

// The end snapshot is taken whatever went wrong before it, and written on this thread (the run
// waits for it anyway) while the others are finished; an earlier picture's failure is told first.
void take_end_snapshot(HeadlessRun& run, const VirtualPc& pc) {
    std::string error;
    bool written = true;
    if (!run.settings.snapshot_folder.empty()) {
        SnapshotFiles files = reusable_files(run.pictures);
        written = prepare_snapshot(pc, run.settings.snapshot_folder, run.snapshots + 1, "end",
                                   files, &error) &&
                  write_snapshot_files(files, &error);
        ++run.snapshots;
    }
    const std::string earlier = finish_pictures(run.pictures);
    stop_on_failed_picture(!earlier.empty() ? earlier : written ? "" : error);
}

// Every picture on the disk before the run may be kept waiting for a stream.
void finish_before_reading(HeadlessRun& run) {
    if (run.settings.script.items.empty() && run.settings.script.more)
        stop_on_failed_picture(finish_pictures(run.pictures));
}

void begin_wait(HeadlessRun& run, const VirtualPc& pc, WaitKind kind) {
    if (kind == WaitKind::end) {
        if (run.ended)
            return;
        run.ended = true;
        take_end_snapshot(run, pc);
        return;
    }
    if (kind == WaitKind::answer_line) {
        run.line_wait_open = !run.line_wait_open;
        if (!run.line_wait_open)
            return;
    }
    ++run.waits;
    take_snapshot(run, pc, kind == WaitKind::key ? "key" : "answer");
}

[[noreturn]] void script_ran_out(HeadlessRun& run, VirtualPc& pc) {
    begin_wait(run, pc, WaitKind::end);
    close_everything(pc);
    throw ProgramEnd{0, "key script ran out at wait " + std::to_string(run.waits)};
}

[[noreturn]] void line_at_key_wait(HeadlessRun& run, const KeyScriptItem& item) {
    throw ServiceError("key script: {Line:" + item.text + "} answers a line, but wait " +
                       std::to_string(run.waits) + " is for a key");
}

void fetch_key(HeadlessRun& run, VirtualPc& pc, WaitKind kind) {
    finish_before_reading(run);
    KeyScriptItem item;
    if (!next_script_item(run.settings.script, item)) {
        if (!run.settings.batch)
            script_ran_out(run, pc);
        pc.keys.pending.push_back(kind == WaitKind::answer_line ? "\r" : "c");
        return;
    }
    if (item.kind == KeyScriptItem::Kind::line) {
        if (kind == WaitKind::key)
            line_at_key_wait(run, item);
        // Halfway through a typed line: the line item types the rest of it.
        for (char ch : item.text) pc.keys.pending.push_back(std::string(1, ch));
        pc.keys.pending.push_back("\r");
        return;
    }
    pc.keys.pending.push_back(item.text);
}

bool answer_line(HeadlessRun& run, VirtualPc& pc, std::string& line) {
    begin_wait(run, pc, WaitKind::answer_line);
    // Keys typed ahead of the wait, or keys next in the script, are typed into the line.
    if (pc.keys.pending.empty())
        finish_before_reading(run);
    const KeyScriptItem* next =
        pc.keys.pending.empty() ? peek_script_item(run.settings.script) : nullptr;
    if (!pc.keys.pending.empty() || (next && next->kind == KeyScriptItem::Kind::key))
        return false;
    run.line_wait_open = false;  // no wait_begins follows a line given whole
    if (!next && !run.settings.batch)
        script_ran_out(run, pc);
    line.clear();
    if (next) {
        KeyScriptItem item;
        next_script_item(run.settings.script, item);
        line = item.text;
    }
    return true;
}

}  // namespace

bool install_headless_front_end(VirtualPc& pc, HeadlessSettings settings, std::string* error) {
    if (!settings.snapshot_folder.empty()) {
        std::error_code failure;
        std::filesystem::create_directories(settings.snapshot_folder, failure);
        if (failure || !std::filesystem::is_directory(settings.snapshot_folder)) {
            if (error)
                *error = "--snapshots: " + settings.snapshot_folder + ": cannot make the folder (" +
                         (failure ? failure.message() : "a file of that name is in the way") + ")";
            return false;
        }
    }
    auto run = std::make_shared<HeadlessRun>();
    run->settings = std::move(settings);
    pc.front = FrontEnd{};
    pc.front.wait_begins = [run](VirtualPc& machine, WaitKind kind) {
        begin_wait(*run, machine, kind);
    };
    pc.front.fetch_keys = [run](VirtualPc& machine, WaitKind kind) {
        fetch_key(*run, machine, kind);
    };
    pc.front.next_answer_line = [run](VirtualPc& machine, std::string& line) {
        return answer_line(*run, machine, line);
    };
    return true;
}
