// A fresh folder under the system's temporary folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

// Gives the running test a folder named after its suite and test, so an object must be made while
// a test runs, and a second one in the same test would get the same path and empty it.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kovra-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name) {
            // Names of parameterized tests contain slashes, which would otherwise split the name
            // into nested folders.
            if (c == '/') {
                c = '_';
            }
        }
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // After a failure the folder stays on disk until the same test runs again and its
        // constructor clears it.
        if (!::testing::Test::HasFailure()) {
            std::filesystem::remove_all(path);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const { return read_file(path / name); }
    static std::string read_file(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
