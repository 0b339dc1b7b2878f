// A scratch folder of its own for each test, removed again at its end.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// The process id at the end of the name keeps test processes that run side by side apart. Within
// one process two live objects need different names: the second would empty the folder of the
// first.
struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("services_" + name + "_" + std::to_string(::getpid()))) {
        // Ids come round again, so a folder left by an ended run is emptied first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
