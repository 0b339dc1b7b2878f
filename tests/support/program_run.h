// Runs a built program as a user would and collects what it did: its standard output, its
// standard error and its exit status.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
    int exit_status = -1;  // 128 + the signal's number when a signal ended it
    std::string console;   // standard output
    std::string errors;    // standard error
};

// The circumstances of a run that a fault test sets up, beside the usual ones.
struct RunConditions {
    // A file-size limit (RLIMIT_FSIZE, as `ulimit -f`) in bytes; 0 for none.
    unsigned long file_size_limit = 0;
    // Standard output a pipe whose reader has gone, as in `program ... | head -c1` once head has
    // ended; console is then empty.
    bool console_reader_gone = false;
    // A run still going after this many seconds is killed (SIGKILL, so exit_status is 137): a
    // test of a program that could wait for ever then fails instead of stopping the suite.
    // 0 for no limit.
    int seconds_allowed = 0;
};

// Runs program with the arguments in the working folder given; standard input holds input.
// environment holds variables set for the program beside the test's own (name, value). The
// program starts as from a shell: SIGPIPE and SIGXFSZ at their defaults, whatever the test
// process set.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder, const std::string& input = "",
                       const std::vector<std::pair<std::string, std::string>>& environment = {},
                       const RunConditions& conditions = {});
