// The front-end options of KOVRA's command line, and making the chosen front end.
//
//   --headless            no window, even when a display is there
//   --window              a window, or an error when none can be opened
//   --keys SCRIPT         keys and answer lines for a headless run (SCRIPT, @FILE or -)
//   --batch               answer every wait the script does not as the continue key does
//   --snapshots DIR       numbered pictures and texts of the screen at every wait and the end
//   --printer FILE        the printer's bytes go to this device, or to this spool file
//   --printer-command CMD the printer's bytes go to the standard input of a shell command
// Without --headless or --window, a window opens when a display is there, else the run is
// headless; --keys, --batch and --snapshots make it headless. The environment variable
// KOVRA_PRINTER names a printer device or file, or "|command"; the options win over it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forecast/services/virtual_pc.h"

struct FrontEndOptions {
    enum class Choice { automatic, headless, window } choice = Choice::automatic;
    std::optional<std::string> keys;  // the --keys argument
    bool batch = false;
    std::string snapshot_folder;                    // empty: none
    std::optional<Printer::Target> printer_target;  // device: --printer (a device or a file)
    std::string printer_destination;
};

// Takes the front-end options (also in the form --option=VALUE) out of arguments, which are
// the command line after the program name, up to a "--"; what is left, in its order, is for the
// driver.
// A bad option is a UsageError (command_line/usage_messages.h) naming it.
void parse_front_end_options(std::vector<std::string>& arguments, FrontEndOptions& options);

// The lines of `KOVRA --help` that describe these options.
std::string front_end_options_help();

// The printer setting of KOVRA_PRINTER (value as given, may be null) and the options, into
// printer: a name of an existing device file (or pipe) is a device, any other name a spool
// file appended to, "|command" a command. An empty KOVRA_PRINTER or "|" alone is refused.
bool apply_printer_setting(Printer& printer, const FrontEndOptions& options,
                           const char* environment_value, std::string* error);

// Sets the printer and installs the chosen front end in pc. The headless front end takes its
// keys from --keys, or from standard input when --keys is not given and --batch is not set.
// notice (when given) receives a line for standard error when the run went headless because no
// window could be opened, with a terminal on standard input.
bool install_front_end(VirtualPc& pc, const FrontEndOptions& options, std::string* error,
                       std::string* notice = nullptr);
