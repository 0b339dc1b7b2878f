// The two ways a run of KOVRA stops early.
//
// ServiceError is the one error type of the services: its text is the whole one-line report
// ("read_record: 0315.50R: record 161 is beyond the end of the file (120 records)"), naming the
// operation, the file or device and the cause. The program's entry catches it, shows it on the
// screen and on standard error (the operation put in words of what was being done), and
// returns a non-zero status.
//
// ProgramEnd is thrown by end_program() after every file has been closed: it unwinds to the
// program's entry, which returns its status (0 for an ordinary end).
#pragma once

#include <stdexcept>
#include <string>

struct ServiceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ProgramEnd {
    int status = 0;
    std::string
        message;  // shown on standard error when not empty (for example "key script ran out")
};
