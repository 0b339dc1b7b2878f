// Small helpers for the converter tests: report texts and runs of `process` in this test
// program.
#pragma once

#include "converter/process_run.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace converter_test {

inline const std::string TABLE = std::string(SOURCE_ROOT) + "/data/world.stn";

// Lines joined with CR LF, each ended by it.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// A path in single quotes for a shell command line.
inline std::string quoted(const std::string& path) {
    std::string text;
    text.push_back('\'');
    text.append(path);
    text.push_back('\'');
    return text;
}

struct RunResult {
    int status = -1;
    std::string console;
    std::string errors;
};

inline std::string read_back(std::FILE* file) {
    std::string text;
    std::fflush(file);
    std::rewind(file);
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    std::fclose(file);
    return text;
}

// Runs the program's frame in this process.
inline RunResult run(const std::vector<std::string>& arguments, const std::string& table = TABLE) {
    std::FILE* console = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    RunResult result;
    result.status = run_process(arguments, table, console, errors);
    result.console = read_back(console);
    result.errors = read_back(errors);
    return result;
}

inline const std::string BANNER = crlf({" ", "QUILLOX 1.0A", "February 1994", " "});
inline const std::string CLOSING =
    "\rStripping and processing file....(100% done) \r\n" + crlf({" ", "New file processed!"});
inline const std::string END_OF_DATA =
    crlf({"-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9"});

}  // namespace converter_test
