// A program's options as a table: reading a command line against it, and its help entries.
#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One option of a program's table.
struct CommandLineOption {
    std::string_view name;        // "--out"
    std::string_view value_name;  // "DIR"; empty for a flag
    std::string_view help;        // wrapped to the help column; "\n" starts a new line
};

inline constexpr CommandLineOption HELP_OPTION{"--help", "", "show this text and end"};
inline constexpr CommandLineOption VERSION_OPTION{"--version", "",
                                                  "show the program's version and end"};

// One option as given on the command line.
struct GivenOption {
    std::string name;   // the table's name of it, "--help" for "-h" too
    std::string value;  // never empty for an option with a value; empty for a flag
};

struct ParsedCommandLine {
    std::vector<GivenOption> options;   // in the order given
    std::vector<std::string> operands;  // the other arguments, in their order
};

// Reads args (without the program's name) against table. Throws UsageError for an option not
// in the table (unknown_option_message), an option without its value or with an empty one
// (missing_value_message), and a flag given a value ("--batch takes no value").
ParsedCommandLine parse_command_line(const std::vector<std::string>& args,
                                     std::span<const CommandLineOption> table,
                                     std::string_view program);

// Takes the options of table out of args, wherever they stand before a "--", and returns them
// in their order; every other argument stays in args in its order, a "--" and all after it
// too. For a program whose options are read by several parts in turn, each with its own
// table; the last part refuses what is left (parse_command_line with its own table). Throws
// UsageError as parse_command_line does, except that nothing is unknown here.
std::vector<GivenOption> take_options(std::vector<std::string>& args,
                                      std::span<const CommandLineOption> table);

// True when the option called name was given.
bool option_given(const std::vector<GivenOption>& options, std::string_view name);

// The column where help texts begin, and the widest line of a help text.
constexpr size_t HELP_COLUMN = 25;
constexpr size_t HELP_WIDTH = 80;

// One entry of a help text: "  " and term, then text from the help column on, wrapped at
// HELP_WIDTH; a term that reaches the column puts text on the next line. Every line ends with
// "\n". For operands and other entries beside the options.
std::string help_entry(std::string_view term, std::string_view text);

// The help entries of every option of table, in its order ("--out DIR" for an option with a
// value).
std::string option_help_lines(std::span<const CommandLineOption> table);

// What every program does with --help and --version: when options hold either, writes help
// (for --help, which wins) or the version line of program to out and returns true.
bool answered_help_or_version(const std::vector<GivenOption>& options, std::string_view program,
                              std::string_view help, std::ostream& out);
