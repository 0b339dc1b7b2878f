// The one error type of VERIFY: its text is the whole one-line message, naming the file or
// argument and what is wrong.
#pragma once

#include <stdexcept>

struct VerifyError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
