#include "forecast/front_ends/front_end_options.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "forecast/front_ends/front_end_headless.h"
#include "forecast/front_ends/front_end_window.h"

namespace {

constexpr CommandLineOption FRONT_END_OPTIONS[] = {
    {"--headless", "", "run without a window, even when a display is there"},
    {"--window", "", "show the screen in a window (an error when none opens)"},
    {"--keys", "SCRIPT",
     "keys and answer lines of a headless run: the script itself, @FILE for a script file, - "
     "for standard input (plain characters are keys; {Enter} {Esc} {Backspace} {Up} {Down} "
     "{Left} {Right} ...; {Line:TEXT} answers a line)"},
    {"--batch", "",
     "answer every wait the script leaves as the continue key does: \"c\" at a key or menu, "
     "Enter at an answer line"},
    {"--snapshots", "DIR",
     "write the screen at every wait and at the end as DIR/NNN-key.png, NNN-answer.png, "
     "NNN-end.png and .txt"},
    {"--printer", "FILE", "send the printer's bytes to a device or file"},
    {"--printer-command", "CMD", "send the printer's bytes to a shell command's input"},
};

bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// A device file (or a pipe) is written as a device; any other name is a spool file, created
// when missing and appended to. A folder is refused (setting names the option or variable).
bool send_printer_to_file(Printer& printer, const std::string& name, const char* setting,
                          std::string* error) {
    std::error_code ignored;
    const auto status = std::filesystem::status(name, ignored);
    if (std::filesystem::is_directory(status))
        return fail(error, std::string(setting) + ": " + name +
                               " is a folder (name a printer device or a spool file)");
    const bool device =
        std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    printer.target = device ? Printer::Target::device : Printer::Target::spool_file;
    printer.destination = name;
    return true;
}

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

// The options taken from the command line, in their order, into options; throws UsageError.
void apply_front_end_options(const std::vector<GivenOption>& given, FrontEndOptions& options) {
    bool printer_given = false;
    for (const GivenOption& option : given) {
        const std::string& name = option.name;
        if (name == "--headless" || name == "--window") {
            const auto choice = name == "--headless" ? FrontEndOptions::Choice::headless
                                                     : FrontEndOptions::Choice::window;
            if (options.choice != FrontEndOptions::Choice::automatic && options.choice != choice)
                throw UsageError("--headless and --window cannot be used together");
            options.choice = choice;
        } else if (name == "--batch") {
            options.batch = true;
        } else if (name == "--keys") {
            if (options.keys)
                throw UsageError("--keys is given twice");
            options.keys = option.value;
        } else if (name == "--snapshots") {
            if (!options.snapshot_folder.empty())
                throw UsageError("--snapshots is given twice");
            options.snapshot_folder = option.value;
        } else {
            const bool device = name == "--printer";
            if (printer_given)
                throw UsageError("--printer and --printer-command: give only one printer");
            if (blank(option.value))
                throw UsageError(missing_value_message(name, device ? "FILE" : "CMD"));
            printer_given = true;
            options.printer_target = device ? Printer::Target::device : Printer::Target::command;
            options.printer_destination = option.value;
        }
    }
    const bool headless_only = options.keys || options.batch || !options.snapshot_folder.empty();
    if (headless_only && options.choice == FrontEndOptions::Choice::window)
        throw UsageError("--keys, --batch and --snapshots are for headless runs, not --window");
    if (headless_only)
        options.choice = FrontEndOptions::Choice::headless;
}

}  // namespace

void parse_front_end_options(std::vector<std::string>& arguments, FrontEndOptions& options) {
    apply_front_end_options(take_options(arguments, FRONT_END_OPTIONS), options);
}

std::string front_end_options_help() {
    return option_help_lines(FRONT_END_OPTIONS) +
           "Without --headless or --window a window opens when a display is there; --keys,\n"
           "--batch and --snapshots make the run headless. A headless run without --keys or\n"
           "--batch reads its key script from standard input. The printer's bytes go to the\n"
           "spool file KOVRA.PRN unless KOVRA_PRINTER names a device or file, or |command.\n";
}
bool apply_printer_setting(Printer& printer, const FrontEndOptions& options,
                           const char* environment_value, std::string* error) {
    if (options.printer_target == Printer::Target::command) {
        printer.target = Printer::Target::command;
        printer.destination = options.printer_destination;
        return true;
    }
    if (options.printer_target)
        return send_printer_to_file(printer, options.printer_destination, "--printer", error);
    if (!environment_value)
        return true;
    const std::string value = environment_value;
    if (value.empty())
        return fail(error, "KOVRA_PRINTER is set but empty (name a file, or |command)");
    if (value[0] == '|') {
        if (blank(value.substr(1)))
            return fail(error, "KOVRA_PRINTER: \"|\" needs a command after it");
        printer.target = Printer::Target::command;
        printer.destination = value.substr(1);
        return true;
    }
    return send_printer_to_file(printer, value, "KOVRA_PRINTER", error);
}

bool install_front_end(VirtualPc& pc, const FrontEndOptions& options, std::string* error,
                       std::string* notice) {
    if (!apply_printer_setting(pc.printer, options, std::getenv("KOVRA_PRINTER"), error))
        return false;
    std::string why;
    if (options.choice == FrontEndOptions::Choice::window)
        return install_window_front_end(pc, &why) || fail(error, "--window: " + why);
    if (options.choice == FrontEndOptions::Choice::automatic && install_window_front_end(pc, &why))
        return true;

    HeadlessSettings settings;
    settings.batch = options.batch;
    settings.snapshot_folder = options.snapshot_folder;
    if (options.keys) {
        if (!load_key_script(*options.keys, settings.script, error))
            return false;
    } else if (!options.batch) {
        load_key_script("-", settings.script, error);
    }
    const bool from_terminal = settings.script.more == stdin && isatty(STDIN_FILENO);
    if (notice && options.choice == FrontEndOptions::Choice::automatic && from_terminal)
        *notice = "KOVRA: running without a window (" + why +
                  "); type the keys as a key script, see KOVRA --help";
    return install_headless_front_end(pc, std::move(settings), error);
}
