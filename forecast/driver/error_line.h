// How a message that stops a run is shown: cut to what the screen can hold, broken at blanks,
// and on standard error held to a stated length. Both take time in proportion to what is
// shown, however long the message (a file's line or a typed name can be long).
#pragma once

#include <string>
#include <vector>

// Messages on standard error longer than this keep their start and their end (the cause),
// with the number of characters left out between them.
constexpr size_t MAX_STANDARD_ERROR_LINE = 1000;  // characters

// The line a person reads for a service's message: where it begins with the name of a file
// operation ("open_record_file: 0999.50R: No such file or directory"), that name is put in
// words of what was being done ("cannot open the input file 0999.50R: No such file or
// directory"), and a working-folder file that is missing gets the way to make one. Any other
// message is returned as it is.
std::string run_error_line(const std::string& message);

// The message as written on standard error.
std::string standard_error_line(const std::string& message);

// The rows of the message at the foot of a text screen of `columns` x `rows`: broken at blanks
// into lines of columns - 1 characters (a word longer than that is cut), at most `rows` lines,
// the first ones of the message.
std::vector<std::string> error_screen_lines(const std::string& message, int columns, int rows);
