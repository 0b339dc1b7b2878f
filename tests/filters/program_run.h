// Runs a filter program as a user would and collects what it did: the console text, the error
// text and the exit status. Each test works in a scratch folder of its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
    int exit_status = -1;
    std::string console;  // standard output
    std::string errors;   // standard error
};

// Runs program with arguments, working directory folder; standard input is empty.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder);

// A fresh empty folder under the system's temporary folder, removed with the object.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

std::string read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::string& bytes);
