// The end of a run: every file closed, the printer emptied and closed (so the spool file is
// complete on disk), the front end told, and the program's entry reached through ProgramEnd.
#include <string>

#include "forecast/services/printer_channel.h"
#include "forecast/services/virtual_pc.h"

void close_everything(VirtualPc& pc) {
    close_all_files(pc.files);  // files are only read: closing them refuses nothing
    const std::string refusal = close_printer(pc.printer);
    if (!refusal.empty())
        throw ServiceError(refusal);
}

void end_program(VirtualPc& pc) {
    close_everything(pc);
    if (pc.front.wait_begins)
        pc.front.wait_begins(pc, WaitKind::end);
    throw ProgramEnd{0, ""};
}
