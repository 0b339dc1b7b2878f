// The one way the programs read their command lines.
//
// A program describes its options in a table, one CommandLineOption each: the name ("--out"),
// the name of its value ("DIR"), or nothing for a flag, and its help text. parse_command_line
// reads an argument vector against the table into the options given, in their order (an option
// may come more than once; the program decides what that means), and the operands, the other
// arguments in their order. A value is given as "--out DIR" or "--out=DIR" alike; "--" ends the
// options, so that every argument after it is an operand; "-h" is "--help" when the table holds
// "--help". Anything else that begins with "-" (and is not "-" alone) is an option, and one that
// is not in the table is refused.
//
// A command line that cannot be used throws UsageError, whose text is the one line to show
// after the program's "PROGRAM: " prefix. Every program words its refusals with the message
// functions below, so an unknown option, a missing value and a bad value read the same in every
// program; each program keeps its own exit status for them.
//
// The help of a table is made by option_help_lines: an option and its value name, then its help
// text in a column of its own, wrapped at the width of a console; an option wider than the
// column puts its help on the lines below it.
#pragma once

#include "command_line/option_table.h"
#include "command_line/option_with_value.h"
#include "command_line/usage_messages.h"
#include "command_line/version_text.h"
