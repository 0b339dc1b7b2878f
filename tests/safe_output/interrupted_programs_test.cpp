// The programs that copy a large input into an output, ended by SIGTERM half-way: no temporary
// file stays, the old output is as it was, and the end by the signal is what the parent sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// The output's temporary file in folder, if there is one.
bool has_temporary_file(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".partial") != std::string::npos)
            return true;
    }
    return false;
}

// Starts program in folder with its console sent to /dev/null.
pid_t start(const std::string& program, const std::vector<std::string>& arguments,
            const fs::path& folder) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    pid_t child = -1;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    fs::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(started, 0) << program;
    return started == 0 ? child : -1;
}

// Lines of reports, repeated to about bytes.
void write_large_input(const fs::path& path, const std::string& lines, size_t bytes) {
    std::string block;
    while (block.size() < (1u << 20)) block += lines;
    std::ofstream out(path, std::ios::binary);
    for (size_t written = 0; written < bytes; written += block.size()) out << block;
}

}  // namespace

TEST(InterruptedPrograms, SigtermWhileWritingLeavesTheOldOutputAndNoTemporaryFile) {
    const std::string reports =
        "TTAA 56001 72201 99019 24856 09012 00136 24456 09515=\r\n"
        "TTAA 56001 72201 99019 50583 11765 26529=\r\n";
    const struct {
        const char* program;  // under the build folder
        std::vector<std::string> arguments;
    } cases[] = {
        {"filters/VELDRIX", {"in.txt", "out.txt"}},
        {"filters/RAOB", {"in.txt", "out.txt", "/S"}},
        {"converter/process", {"in.txt", "out.txt"}},
    };
    ScratchFolder folder("interrupted");
    write_large_input(folder.path / "in.txt", reports, size_t(64) << 20);
    setenv("WORLD_STN", (fs::path(SOURCE_ROOT) / "data" / "world.stn").c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        folder.write("out.txt", "the old output\n");
        const pid_t child = start(fs::path(BUILD_ROOT) / c.program, c.arguments, folder.path);
        ASSERT_GT(child, 0);
        // Ended while it writes: once its temporary file is there, and long before the copy of
        // 64 MB can be done.
        bool writing = false;
        for (int wait = 0; wait < 20000 && !writing; ++wait) {
            writing = has_temporary_file(folder.path);
            if (!writing)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        EXPECT_TRUE(writing);
        kill(child, SIGTERM);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        EXPECT_FALSE(has_temporary_file(folder.path));
        EXPECT_EQ(folder.read("out.txt"), "the old output\n");
    }
}
