// The command line of KOVRA: the driver's options, the front ends' options, then one run in
// the current folder.
#include <filesystem>
#include <iostream>
#include <system_error>

#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "command_line/version_text.h"
#include "forecast/driver/program.h"
#include "forecast/driver/working_folder.h"
#include "forecast/front_ends/front_end_options.h"
#include "installed_data/installed_data.h"
#include "safe_output/safe_output.h"

namespace fs = std::filesystem;

namespace {

// Also returned when the export folder cannot be made or the front end cannot be installed, all
// before run_kovra is called; a failed --init gives 1 instead.
constexpr int USAGE_STATUS = 2;  // a bad command line

// The text ends on the heading for the front ends' options, so front_end_options_help() has to be
// printed straight after it.
const char* const USAGE =
    "Usage: KOVRA [options]\n"
    "\n"
    "The barotropic forecast of 500 hPa heights and vorticity, from an analysis to 36 hours.\n"
    "KOVRA runs in the current folder: it reads KOVRA.d (the run settings), file2 (the\n"
    "hand-over), BARODATA.D, letter.d, num.d, the map pictures and the *.50R input files there,\n"
    "and rewrites FILE2. Without options it opens a window when a display is there, and else\n"
    "runs headless, reading keys and answer lines from standard input.\n"
    "\n"
    "Screen, keys and printer:\n";

// Returns the process exit status: 1 when no installed data is found or make_working_folder throws
// a ServiceError, otherwise 0. Other exceptions pass through to the caller.
int make_working_folder_from_installation(const char* argv0, const std::string& folder) {
    const fs::path data = find_installed_data(running_program(argv0));
    if (data.empty()) {
        std::cerr << "KOVRA --init: the installed data folder (share/kovra) was not found\n";
        return 1;
    }
    try {
        const std::vector<std::string> copied = make_working_folder(data, folder);
        std::cout << "Made the working folder " << folder << " from " << data.string() << ":";
        for (const std::string& name : copied) {
            std::cout << " " << name;
        }
        std::cout << "\nRun KOVRA in " << folder << " (cd " << folder << " && KOVRA).\n";
    } catch (const ServiceError& error) {
        std::cerr << "KOVRA " << error.what() << "\n";
        return 1;
    }
    return 0;
}

// What the driver and the front ends have left of the command line: KOVRA takes no operands.
void refuse_other_arguments(const std::vector<std::string>& args) {
    // Parsed against an empty option table, since the known options have been taken out of args by
    // now; the first operand left is the one named in the refusal.
    const ParsedCommandLine rest = parse_command_line(args, {}, "KOVRA");
    if (!rest.operands.empty())
        throw UsageError(unknown_option_message(rest.operands.front(), "KOVRA"));
}

}  // namespace

int kovra_main(int argc, char** argv) {
    guard_standard_streams();  // a console reader that goes away does not stop the run
    // Skips the program name, so an argc of 3 gives two arguments; with an argc of 0 both ends are
    // argv and the list is empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    DriverOptions options;
    FrontEndOptions front;
    try {
        // The order matters: each of the first two calls handles its own options, and the last
        // refuses what remains, so running it earlier would refuse valid options.
        take_driver_options(args, options);
        parse_front_end_options(args, front);
        refuse_other_arguments(args);
    } catch (const UsageError& refused) {
        std::cerr << "KOVRA: " << refused.what() << "\n";
        return USAGE_STATUS;
    }
    // Tested only after the whole line has parsed, so a bad option beside --help still ends with
    // status 2. Help wins over --version, and both win over --init.
    if (options.help) {
        std::cout << USAGE << front_end_options_help() << "\nWorking folders and results:\n"
                  << driver_options_help();
        return 0;
    }
    if (options.version) {
        std::cout << version_text("KOVRA") << "\n";
        return 0;
    }
    if (!options.init_folder.empty()) {
        return make_working_folder_from_installation(argc > 0 ? argv[0] : nullptr,
                                                     options.init_folder);
    }
    if (!options.export_folder.empty()) {
        std::error_code made;
        // The result is not used because it is also false for a folder that already exists; the
        // error code and the is_directory test decide instead.
        fs::create_directories(options.export_folder, made);
        if (made || !fs::is_directory(options.export_folder)) {
            std::cerr << "KOVRA: --export: cannot make the folder " << options.export_folder
                      << (made ? ": " + made.message() : std::string()) << "\n";
            return USAGE_STATUS;
        }
    }

    // Lives here until run_kovra returns, because KovraRun keeps only a reference to it.
    VirtualPc pc;
    init_virtual_pc(pc);
    std::string error, notice;
    if (!install_front_end(pc, front, &error, &notice)) {
        std::cerr << "KOVRA: " << error << "\n";
        return USAGE_STATUS;
    }
    // A notice is only passed on; unlike an error, it lets the run go ahead.
    if (!notice.empty()) {
        std::cerr << notice << "\n";
    }
    return run_kovra(pc, options);
}
