/*
 * Makes a folder named after the running test, moves raw bytes in and out of it, and on
 * destruction either removes it or, after a failure, leaves it and prints its path. The members
 * work through read_bytes and write_bytes, which also serve callers that hold only a path.
 */
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The running test's suite and name, with every character a file name may not hold replaced.
std::string test_label() {
    // There is no current test outside a running one, hence the plain "test". Parameterized tests
    // have slashes in their names: suite "Sizes/Grid" with test "Fits/0" becomes
    // "Sizes_Grid-Fits_0".
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "-" + test->name() : "test";
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& label) {
    std::string name = test_label();
    if (!label.empty()) {
        name += "-" + label;
    }
    std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder " + pattern);
    }
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    // This asks about the whole running test, so a failure from before this object was made keeps
    // the folder too.
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "the scratch folder is kept: %s\n", path.c_str());
        return;
    }
    // A test may have taken permissions away from its files; they are given back to remove them.
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Each folder gets its permissions back when the iterator stands on it, before the increment
    // goes down into it. Links are passed over, since the change would land on their target.
    for (auto it = fs::recursive_directory_iterator(path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path, ignored);
}

std::string ScratchFolder::file(const std::string& name) const {
    return (path / name).string();
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    write_bytes(path / name, bytes);
}

std::string ScratchFolder::read(const std::string& name) const {
    return read_bytes(path / name);
}

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
