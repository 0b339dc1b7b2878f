// KOVRA in a web page: the program of the page (web/), built with emscripten. The page makes
// a fresh module for every run, with the working folder already filled in its file system and
// made the current folder, and the driver's options (--scheme and the ingredients) as the
// arguments. The screen is the page's canvas (front_end_canvas.h); the printer writes the spool
// file KOVRA.PRN in the working folder, which the page offers for saving.
#include <iostream>
#include <string>
#include <vector>

#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "forecast/driver/program.h"
#include "forecast/front_ends/front_end_canvas.h"

int main(int argc, char** argv) {
    constexpr int USAGE_STATUS = 2;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    DriverOptions options;
    try {
        take_driver_options(args, options);
        const ParsedCommandLine rest = parse_command_line(args, {}, "KOVRA");
        if (!rest.operands.empty())
            throw UsageError(unknown_option_message(rest.operands.front(), "KOVRA"));
    } catch (const UsageError& refused) {
        std::cerr << "KOVRA: " << refused.what() << "\n";
        return USAGE_STATUS;
    }
    VirtualPc pc;
    init_virtual_pc(pc);
    install_canvas_front_end(pc);
    const int status = run_kovra(pc, options);
    canvas_run_ended(pc, status);
    return status;
}
