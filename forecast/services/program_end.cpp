// The end of a run: every file closed (so the hand-over file is complete on disk), the
// printer emptied and closed, the front end told, and the program's entry reached through
// ProgramEnd.
#include <string>

#include "forecast/services/printer_channel.h"
#include "forecast/services/virtual_pc.h"

void close_everything(VirtualPc& pc) {
    // Everything is closed even when something refuses; the first refusal is reported.
    std::string refusal;
    try {
        close_all_files(pc.files);
    } catch (const ServiceError& error) {
        refusal = error.what();
    }
    std::string printer_refusal = close_printer(pc.printer);
    if (refusal.empty())
        refusal = printer_refusal;
    if (!refusal.empty())
        throw ServiceError(refusal);
}

void end_program(VirtualPc& pc) {
    close_everything(pc);
    if (pc.front.wait_begins)
        pc.front.wait_begins(pc, WaitKind::end);
    throw ProgramEnd{0, ""};
}
