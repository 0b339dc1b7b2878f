// The front-end options of the command line, the printer setting, and the front end they make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "command_line/usage_messages.h"
#include "forecast/front_ends/front_end_options.h"
#include "tests/support/scratch_folder.h"

namespace {

// Follows the command line to a working front end in three steps: parse_front_end_options takes
// its own options out of the argument list, apply_printer_setting chooses the printer from them
// and an environment text, and install_front_end fits the result to a VirtualPc. A bad command
// line throws UsageError, which parse turns into a plain result; the two later steps return false
// and fill an error text. The printer test passes the environment text in, while the last test
// works on the process's own variables.
struct Parsed {
    bool ok;
    FrontEndOptions options;
    std::vector<std::string> rest;
    std::string error;
};

// The parser edits the list in place, so the arguments go straight into rest and what remains
// there is the driver's share. Only UsageError is caught; any other exception fails the test.
Parsed parse(std::vector<std::string> arguments) {
    Parsed parsed{false, {}, std::move(arguments), ""};
    try {
        parse_front_end_options(parsed.rest, parsed.options);
        parsed.ok = true;
    } catch (const UsageError& refused) {
        parsed.error = refused.what();
    }
    return parsed;
}

using Choice = FrontEndOptions::Choice;

}  // namespace

TEST(FrontEndOptions, TakesItsOptionsAndLeavesTheDriversInOrder) {
    const Parsed none = parse({});
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.options.choice, Choice::automatic);
    EXPECT_FALSE(none.options.keys);

    // Values are given both as the next argument and after "=". Options the parser does not know,
    // --init and --export, stay with their values in the order given.
    const Parsed mixed = parse({"--init", "work", "--keys", "{Line:}c", "--export", "out",
                                "--snapshots=shots", "--batch", "extra"});
    ASSERT_TRUE(mixed.ok) << mixed.error;
    EXPECT_EQ(mixed.rest, (std::vector<std::string>{"--init", "work", "--export", "out", "extra"}));
    EXPECT_EQ(mixed.options.keys, "{Line:}c");
    EXPECT_EQ(mixed.options.snapshot_folder, "shots");
    EXPECT_TRUE(mixed.options.batch);
    EXPECT_EQ(mixed.options.choice, Choice::headless)
        << "scripts and snapshots make a run headless";

    // Blanks within the value belong to it, so the whole command reaches printer_destination
    // unsplit.
    const Parsed window = parse({"--window", "--printer-command=lpr -o raw"});
    ASSERT_TRUE(window.ok) << window.error;
    EXPECT_EQ(window.options.choice, Choice::window);
    EXPECT_EQ(window.options.printer_target, Printer::Target::command);
    EXPECT_EQ(window.options.printer_destination, "lpr -o raw");

    // Everything from "--" on is left alone, the "--" included, so the driver still sees where
    // options end.
    const Parsed after_dashes = parse({"--headless", "--", "--batch"});
    ASSERT_TRUE(after_dashes.ok);
    EXPECT_EQ(after_dashes.rest, (std::vector<std::string>{"--", "--batch"}));
    EXPECT_FALSE(after_dashes.options.batch);
}

TEST(FrontEndOptions, BadOptionsGiveOneLineNamingThem) {
    // An empty value counts as missing in both forms, and for --printer-command so does one of
    // blanks only. The check for a repeated option also covers the two forms mixed, as in --keys a
    // --keys=b.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--keys"}, "--keys needs a value (--keys SCRIPT)"},
        {{"--snapshots"}, "--snapshots needs a value (--snapshots DIR)"},
        {{"--snapshots="}, "--snapshots needs a value (--snapshots DIR)"},
        {{"--printer="}, "--printer needs a value (--printer FILE)"},
        {{"--printer-command", ""}, "--printer-command needs a value (--printer-command CMD)"},
        {{"--printer-command", "  "}, "--printer-command needs a value (--printer-command CMD)"},
        {{"--keys", "a", "--keys=b"}, "--keys is given twice"},
        {{"--headless", "--window"}, "--headless and --window cannot be used together"},
        {{"--printer", "a", "--printer-command", "lpr"},
         "--printer and --printer-command: give only one printer"},
        {{"--window", "--batch"},
         "--keys, --batch and --snapshots are for headless runs, not --window"},
    };
    for (const auto& [arguments, message] : cases) {
        const Parsed parsed = parse(arguments);
        // No case has an empty list, so the first argument can be used to name it.
        EXPECT_FALSE(parsed.ok) << arguments[0];
        EXPECT_EQ(parsed.error, message);
    }
}

TEST(FrontEndOptions, PrinterSettingFromTheOptionOrTheEnvironment) {
    const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;
    // The test does not create this file: a path where nothing exists yet is taken as a spool
    // file. The string must outlive the table, which keeps a bare pointer to its characters.
    const std::string spool = (folder / "page.prn").string();
    struct Case {
        std::vector<std::string> arguments;
        // Null stands for a variable that is not set, which is different from an empty one.
        const char* environment;
        Printer::Target target;
        std::string destination;
    };
    // A printer option wins over the environment, and with neither the spool file KOVRA.PRN is
    // used. A leading "|" in the environment marks a command and is dropped, so "|lpr -P dots"
    // gives lpr -P dots. A path to a device such as /dev/null is told apart from a file.
    const std::vector<Case> cases = {
        {{}, nullptr, Printer::Target::spool_file, "KOVRA.PRN"},
        {{}, "/dev/null", Printer::Target::device, "/dev/null"},
        {{}, spool.c_str(), Printer::Target::spool_file, spool},
        {{}, "|lpr -P dots", Printer::Target::command, "lpr -P dots"},
        {{"--printer", spool}, "|lpr", Printer::Target::spool_file, spool},
        {{"--printer", "/dev/null"}, nullptr, Printer::Target::device, "/dev/null"},
        {{"--printer-command", "cat > x"}, "/dev/null", Printer::Target::command, "cat > x"},
    };
    for (const Case& c : cases) {
        Parsed parsed = parse(c.arguments);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        Printer printer;
        std::string error;
        ASSERT_TRUE(apply_printer_setting(printer, parsed.options, c.environment, &error)) << error;
        EXPECT_EQ(printer.target, c.target) << (c.environment ? c.environment : "");
        EXPECT_EQ(printer.destination, c.destination);
    }
    Printer printer;
    std::string error;
    // Null gave the default above, but an empty text is refused, so a variable set by mistake does
    // not quietly select KOVRA.PRN.
    EXPECT_FALSE(apply_printer_setting(printer, {}, "", &error));
    EXPECT_EQ(error, "KOVRA_PRINTER is set but empty (name a file, or |command)");
    // Only a blank follows the bar, which counts as no command.
    EXPECT_FALSE(apply_printer_setting(printer, {}, "| ", &error));
    EXPECT_EQ(error, "KOVRA_PRINTER: \"|\" needs a command after it");
    const std::string folder_name = folder.string();
    EXPECT_FALSE(apply_printer_setting(printer, {}, folder_name.c_str(), &error));
    EXPECT_EQ(error, "KOVRA_PRINTER: " + folder_name +
                         " is a folder (name a printer device or a spool file)");
    // The same folder is refused from the option too; the message begins with the source of the
    // setting, here --printer and before it KOVRA_PRINTER.
    Parsed to_folder = parse({"--printer", folder_name});
    EXPECT_FALSE(apply_printer_setting(printer, to_folder.options, nullptr, &error));
    EXPECT_EQ(error,
              "--printer: " + folder_name + " is a folder (name a printer device or a spool file)");
}

TEST(FrontEndOptions, WithoutADisplayTheRunIsHeadless) {
    // These calls change the environment of the whole test process, so the outcome does not depend
    // on the desktop or printer settings of the user who runs it.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("KOVRA_PRINTER");
    VirtualPc pc;
    init_virtual_pc(pc);
    Parsed parsed = parse({"--batch"});
    // Put back to automatic so that the missing display decides for headless, not the option on
    // the command line.
    parsed.options.choice = Choice::automatic;
    std::string error, notice;
    ASSERT_TRUE(install_front_end(pc, parsed.options, &error, &notice)) << error;
    // There is no script, so batch answers the very first poll with "c".
    EXPECT_EQ(poll_key(pc), "c");
    EXPECT_EQ(notice, "");

    // A window asked for by name is an error without a display; only the automatic choice falls
    // back to headless.
    Parsed window = parse({"--window"});
    EXPECT_FALSE(install_front_end(pc, window.options, &error));
    EXPECT_EQ(error, "--window: no display (DISPLAY and WAYLAND_DISPLAY are not set)");

    // The fault in the script text is reported by install_front_end, with the same "--keys: "
    // wording that load_key_script gives.
    Parsed bad_keys = parse({"--keys", "{Nope}"});
    EXPECT_FALSE(install_front_end(pc, bad_keys.options, &error));
    EXPECT_EQ(error, "--keys: unknown key name {Nope} at character 1");

    const std::string help = front_end_options_help();
    // FILE is part of the search text because "--printer" alone would also be found inside
    // "--printer-command".
    for (const char* option : {"--headless", "--window", "--keys", "--batch", "--snapshots",
                               "--printer FILE", "--printer-command", "KOVRA_PRINTER"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
