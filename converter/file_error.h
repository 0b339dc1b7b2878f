// The one error type of `process`: a file that cannot be opened, read, written or closed.
// Its message names the operation and the file; main prints it as one line and ends with a
// non-zero exit status.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "<operation> "<path>": <system's text for error_number>"
FileError file_error(std::string_view operation, std::string_view path, int error_number);
