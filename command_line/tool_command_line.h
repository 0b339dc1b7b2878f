// The first step of a small program's main, the same in every tool: its command line read
// against its table, a refused one reported, --help and --version answered.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "command_line/option_table.h"

// Reads the arguments after argv[0] into parsed. Returns the status to end with at once: 2
// after a refused command line, whose line goes to standard error as "PROGRAM: <text>"; 0
// after --help (usage, then the table's entries) or --version on standard output. Returns
// nothing when the program goes on with parsed.
std::optional<int> read_tool_command_line(int argc, char** argv,
                                          std::span<const CommandLineOption> table,
                                          std::string_view program, std::string_view usage,
                                          ParsedCommandLine& parsed);
