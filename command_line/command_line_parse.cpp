// Reading an argument vector against a program's table of options.
#include <optional>

#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "command_line/version_text.h"

namespace {

// The result points into the caller's table and is null when no row matches. "-h" is changed to
// "--help" before the search, so it is found only where the table holds "--help".
const CommandLineOption* option_named(std::span<const CommandLineOption> table,
                                      std::string_view name) {
    if (name == "-h")
        name = HELP_OPTION.name;
    for (const CommandLineOption& option : table) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

// "--name=value" is split at its first "="; a single-dash argument never is.
std::string_view name_part(std::string_view arg) {
    if (arg.rfind("--", 0) != 0)
        return arg;
    // Without an "=", find gives npos and substr keeps the whole argument.
    return arg.substr(0, arg.find('='));
}

// The option args[at] gives when table holds it, with at moved past a separate value; nothing
// for an argument the table does not name.
std::optional<GivenOption> read_option(const std::vector<std::string>& args, size_t& at,
                                       std::span<const CommandLineOption> table) {
    const std::string_view arg = args[at];
    const std::string_view name = name_part(arg);
    const CommandLineOption* option = option_named(table, name);
    if (option == nullptr)
        return std::nullopt;
    // The name is shorter than the argument only when an "=" was cut off, so "--out=" counts as
    // attached even though nothing follows it.
    const bool attached = name.size() < arg.size();
    GivenOption given{std::string(option->name), {}};
    if (option->value_name.empty()) {
        if (attached)
            throw UsageError(flag_value_message(option->name));
        return given;
    }
    if (attached) {
        // Everything after the first "=" is the value, so "--out=a=b" gives "a=b".
        given.value = arg.substr(name.size() + 1);
    } else if (at + 1 < args.size()) {
        // The next argument is taken whatever it looks like: "--out --help" gives the value
        // "--help", and "--" here does not end the options. Moving at keeps the caller's loop from
        // reading the value again as an argument.
        given.value = args[++at];
    }
    // One test covers "--out" as the last argument, "--out=" and a separate empty argument, which
    // all leave the value empty.
    if (given.value.empty())
        throw UsageError(missing_value_message(option->name, option->value_name));
    return given;
}

// "-" alone is too short and stays an operand, while "-5" counts as an option.
bool looks_like_option(std::string_view arg) {
    return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& args,
                                     std::span<const CommandLineOption> table,
                                     std::string_view program) {
    ParsedCommandLine parsed;
    for (size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        // This must come before looks_like_option, which would have "--" refused as an unknown
        // option. The "--" itself is dropped, and the rest is copied unread.
        if (arg == "--") {
            parsed.operands.insert(parsed.operands.end(), args.begin() + static_cast<long>(at) + 1,
                                   args.end());
            break;
        }
        if (std::optional<GivenOption> given = read_option(args, at, table)) {
            parsed.options.push_back(std::move(*given));
        } else if (looks_like_option(arg)) {
            const std::string_view name = name_part(arg);
            // "--foo=1" is reported as "--foo". For "--=x" the name would be a bare "--", so the
            // whole argument is shown instead.
            throw UsageError(unknown_option_message(name.size() > 2 ? name : arg, program));
        } else {
            parsed.operands.push_back(arg);
        }
    }
    return parsed;
}

// Matches go to taken and the others to rest; args is replaced only after the loop, so a
// UsageError leaves it unchanged.
std::vector<GivenOption> take_options(std::vector<std::string>& args,
                                      std::span<const CommandLineOption> table) {
    std::vector<GivenOption> taken;
    std::vector<std::string> rest;
    size_t at = 0;
    for (; at < args.size() && args[at] != "--"; ++at) {
        if (std::optional<GivenOption> given = read_option(args, at, table)) {
            taken.push_back(std::move(*given));
        } else {
            rest.push_back(args[at]);
        }
    }
    // Here at stands on the "--" or at the end of args, so the marker is kept for the next reader,
    // or nothing is added.
    rest.insert(rest.end(), args.begin() + static_cast<long>(at), args.end());
    args = std::move(rest);
    return taken;
}

bool option_given(const std::vector<GivenOption>& options, std::string_view name) {
    for (const GivenOption& option : options) {
        if (option.name == name)
            return true;
    }
    return false;
}

bool answered_help_or_version(const std::vector<GivenOption>& options, std::string_view program,
                              std::string_view help, std::ostream& out) {
    // Help is tested first, so it wins even when "--version" stands before it.
    if (option_given(options, HELP_OPTION.name)) {
        out << help;
    } else if (option_given(options, VERSION_OPTION.name)) {
        out << version_text(program) << "\n";
    } else {
        return false;
    }
    out.flush();
    return true;
}
