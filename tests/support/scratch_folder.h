// A scratch folder of its own for one test: a fresh empty folder under the system's temporary
// folder, named after the running test, removed with the object. When the test has failed it
// is kept for a look, and its path is printed.
#pragma once

#include <filesystem>
#include <string>

struct ScratchFolder {
    std::filesystem::path path;

    // label, when given, goes into the folder's name beside the test's.
    explicit ScratchFolder(const std::string& label = "");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of a file in the folder.
    std::string file(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
};

// The whole file's bytes; empty when it cannot be read.
std::string read_bytes(const std::filesystem::path& file);
// Replaces the file by the bytes.
void write_bytes(const std::filesystem::path& file, const std::string& bytes);
