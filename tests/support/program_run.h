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

// Runs program with the arguments in the working folder given; standard input holds input.
// environment holds variables set for the program beside the test's own (name, value).
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder, const std::string& input = "",
                       const std::vector<std::pair<std::string, std::string>>& environment = {});
