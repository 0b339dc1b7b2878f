/*
 * Parses the arguments, turns a UsageError into status 2, and only then looks for help or version,
 * so "--help" beside an unknown option is still refused.
 */
#include "command_line/tool_command_line.h"

#include <iostream>
#include <string>

#include "command_line/usage_messages.h"

std::optional<int> read_tool_command_line(int argc, char** argv,
                                          std::span<const CommandLineOption> table,
                                          std::string_view program, std::string_view usage,
                                          ParsedCommandLine& parsed) {
    try {
        // With argc 0 there is no program name to skip, and skipping one would start the range
        // behind its end.
        parsed = parse_command_line({argv + (argc > 0 ? 1 : 0), argv + argc}, table, program);
    } catch (const UsageError& refused) {
        std::cerr << program << ": " << refused.what() << "\n";
        return 2;
    }
    if (answered_help_or_version(parsed.options, program,
                                 std::string(usage) + option_help_lines(table), std::cout))
        return 0;
    return std::nullopt;
}
