#include "safe_output/safe_output.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t permission_bits(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

// The message of the OutputFileError that writing bytes to path throws, "" when none.
std::string refusal(const std::string& path, const std::string& bytes = "new") {
    try {
        write_whole_file(path, bytes);
    } catch (const OutputFileError& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(SafeOutput, ANewFileGetsTheBytesAndTheUsualPermissions) {
    ScratchFolder folder;
    const fs::path out = folder.path / "out.txt";
    write_whole_file(out, "line\r\n");
    EXPECT_EQ(read_bytes(out), "line\r\n");
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(permission_bits(out), 0666 & ~mask);
    EXPECT_EQ(folder_entries(folder.path), std::vector<std::string>{"out.txt"});
}

TEST(SafeOutput, AnExistingFileIsReplacedAndKeepsItsPermissionBits) {
    ScratchFolder folder;
    const fs::path out = folder.path / "out.txt";
    write_bytes(out, "a much longer old content");
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    write_whole_file(out, "new");
    EXPECT_EQ(read_bytes(out), "new");
    EXPECT_EQ(permission_bits(out), 0640u);
    EXPECT_EQ(folder_entries(folder.path), std::vector<std::string>{"out.txt"});
}

TEST(SafeOutput, ALinkIsFollowedAndItsTargetReplaced) {
    ScratchFolder folder;
    fs::create_directory(folder.path / "data");
    write_bytes(folder.path / "data" / "real.txt", "old");
    fs::create_symlink("data/real.txt", folder.path / "link.txt");
    fs::create_symlink("link.txt", folder.path / "link2.txt");
    fs::create_symlink("data/new.txt", folder.path / "dangling.txt");

    write_whole_file(folder.path / "link2.txt", "new");
    EXPECT_TRUE(fs::is_symlink(folder.path / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(folder.path / "link2.txt"));
    EXPECT_EQ(read_bytes(folder.path / "data" / "real.txt"), "new");

    write_whole_file(folder.path / "dangling.txt", "made");
    EXPECT_TRUE(fs::is_symlink(folder.path / "dangling.txt"));
    EXPECT_EQ(read_bytes(folder.path / "data" / "new.txt"), "made");
    EXPECT_EQ(folder_entries(folder.path / "data"),
              (std::vector<std::string>{"new.txt", "real.txt"}));
}

TEST(SafeOutput, WhatIsNotARegularFileIsRefusedAndLeftAsItWas) {
    ScratchFolder folder;
    const fs::path fifo = folder.path / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.path / "sub");
    fs::create_symlink("pipe", folder.path / "to-pipe");
    fs::create_symlink("to-loop", folder.path / "to-loop");

    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {fifo.string(), "cannot write the output file \"" + fifo.string() +
                            "\": it is a FIFO, not a regular file"},
        {(folder.path / "to-pipe").string(), "it is a FIFO, not a regular file"},
        {(folder.path / "sub").string(), "\": it is a folder"},
        {(folder.path / "sub/").string(), "\": it is a folder"},
        {"/dev/null",
         "cannot write the output file \"/dev/null\": it is a device, not a regular file"},
        {(folder.path / "to-loop").string(), "Too many levels of symbolic links"},
        {(folder.path / "missing" / "out").string(), "No such file or directory"},
        {"", "no file name given"},
    };
    for (const Case& c : cases) {
        const std::string message = refusal(c.path);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.path << ": " << message;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(folder_entries(folder.path),
              (std::vector<std::string>{"pipe", "sub", "to-loop", "to-pipe"}));
    EXPECT_TRUE(fs::is_empty(folder.path / "sub"));
}

namespace {

void check_unwritable_folder_and_file() {
    ScratchFolder folder;
    const fs::path locked = folder.path / "locked";
    fs::create_directory(locked);
    write_bytes(locked / "old.txt", "old");
    write_bytes(folder.path / "read-only.txt", "old");
    ASSERT_EQ(chmod((folder.path / "read-only.txt").c_str(), 0444), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);

    EXPECT_EQ(refusal((locked / "new.txt").string()), "cannot create the output file \"" +
                                                          (locked / "new.txt").string() +
                                                          "\": Permission denied");
    EXPECT_EQ(refusal((locked / "old.txt").string()),
              "cannot create the output file \"" + (locked / "old.txt").string() +
                  "\": cannot create a new file in its folder: Permission denied");
    EXPECT_EQ(refusal((folder.path / "read-only.txt").string()),
              "cannot write the output file \"" + (folder.path / "read-only.txt").string() +
                  "\": Permission denied");
    EXPECT_EQ(read_bytes(locked / "old.txt"), "old");
    EXPECT_EQ(read_bytes(folder.path / "read-only.txt"), "old");
    EXPECT_EQ(folder_entries(locked), std::vector<std::string>{"old.txt"});
}

}  // namespace

// Permissions do not bind root, so as root the checks run in a child that has become nobody.
TEST(SafeOutput, AFolderOrFileThatMayNotBeWrittenIsRefused) {
    if (geteuid() != 0) {
        check_unwritable_folder_and_file();
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(10);
        }
        check_unwritable_folder_and_file();
        _exit(::testing::Test::HasFailure() ? 11 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot become nobody, 11: a check failed";
}

TEST(SafeOutput, AFileSizeLimitFailsTheWriteAndLeavesTheOldFile) {
    ScratchFolder folder;
    const fs::path out = folder.path / "out.txt";
    write_bytes(out, "old content");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child runs under a 4 KiB limit; its exit status says what it saw.
        struct rlimit limit {
            4096, 4096
        };
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(10);
        }
        try {
            write_whole_file(out, std::string(100000, 'x'));
        } catch (const OutputFileError& error) {
            const bool named = std::string(error.what()) == "cannot write the output file \"" +
                                                                out.string() + "\": File too large";
            _exit(error.error_number == EFBIG && named ? 0 : 11);
        }
        _exit(12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_bytes(out), "old content");
    EXPECT_EQ(folder_entries(folder.path), std::vector<std::string>{"out.txt"});
}

TEST(SafeOutput, AnOutputDroppedWithoutACommitLeavesNothingBehind) {
    ScratchFolder folder;
    const fs::path out = folder.path / "out.txt";
    write_bytes(out, "old");
    try {
        SafeOutput output = open_safe_output(out);
        ASSERT_TRUE(write_safe_output(output, "half"));
        std::fputs(" of it", output.file);
        EXPECT_EQ(folder_entries(folder.path).size(), 2u);
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(read_bytes(out), "old");
    EXPECT_EQ(folder_entries(folder.path), std::vector<std::string>{"out.txt"});

    SafeOutput moved;
    {
        SafeOutput output = open_safe_output(out);
        write_safe_output(output, "written");
        std::fputs(" directly", output.file);
        moved = std::move(output);
    }
    commit_safe_output(moved);
    EXPECT_EQ(read_bytes(out), "written directly");
    EXPECT_EQ(folder_entries(folder.path), std::vector<std::string>{"out.txt"});
}

TEST(SafeOutput, AFileALibraryWritesByNameReplacesTheTargetOnlyWhenCommitted) {
    ScratchFolder folder;
    const fs::path out = folder.path / "out.nc";
    write_bytes(out, "old");
    chmod(out.c_str(), 0640);
    {
        SafeOutput output = open_safe_output(out);
        write_safe_output_by_name(output);
        EXPECT_EQ(output.file, nullptr);
        write_bytes(output.temporary, "by name");
        EXPECT_EQ(read_bytes(out), "old");
        commit_safe_output(output);
    }
    EXPECT_EQ(read_bytes(out), "by name");
    EXPECT_EQ(permission_bits(out), 0640u);
    EXPECT_EQ(folder_entries(folder.path), std::vector<std::string>{"out.nc"});

    // Dropped without a commit, or with a link put in the temporary file's place: the old
    // file stays and nothing is left beside it.
    {
        SafeOutput output = open_safe_output(out);
        write_safe_output_by_name(output);
        write_bytes(output.temporary, "dropped");
    }
    EXPECT_EQ(read_bytes(out), "by name");
    const fs::path elsewhere = folder.path / "elsewhere";
    write_bytes(elsewhere, "not this");
    {
        SafeOutput output = open_safe_output(out);
        write_safe_output_by_name(output);
        fs::remove(output.temporary);
        fs::create_symlink(elsewhere, output.temporary);
        EXPECT_THROW(commit_safe_output(output), OutputFileError);
    }
    EXPECT_EQ(read_bytes(out), "by name");
    EXPECT_EQ(folder_entries(folder.path), (std::vector<std::string>{"elsewhere", "out.nc"}));
}

// A child that opens an output over "old", writes part of it and is then sent signal_number,
// with the signal's action set by prepare first; its wait status.
int status_of_child_signalled(const fs::path& target, int signal_number, void (*prepare)(int)) {
    const pid_t child = fork();
    if (child == 0) {
        prepare(signal_number);
        {
            SafeOutput output = open_safe_output(target.string());
            write_safe_output(output, "new, not finished");
            std::fflush(output.file);
            raise(signal_number);
        }
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
}

void keep_default_action(int) {}
void ignore_signal(int signal_number) {
    std::signal(signal_number, SIG_IGN);
}
void own_handler(int signal_number) {
    std::signal(signal_number, [](int) { _exit(3); });
}

TEST(SafeOutput, ASignalThatEndsTheProgramRemovesTheTemporaryFileAndStillEndsIt) {
    const struct {
        const char* what;
        int signal_number;
        void (*prepare)(int);
        bool ended_by_signal;
        int exit_status;
        bool temporary_left;  // the program's own handler decides
    } cases[] = {
        {"SIGTERM", SIGTERM, keep_default_action, true, 0, false},
        {"SIGINT", SIGINT, keep_default_action, true, 0, false},
        {"SIGHUP", SIGHUP, keep_default_action, true, 0, false},
        {"SIGHUP ignored, as under nohup", SIGHUP, ignore_signal, false, 0, false},
        {"the program's own SIGTERM handler", SIGTERM, own_handler, false, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder("signalled");
        folder.write("out.txt", "old");
        const int status =
            status_of_child_signalled(folder.path / "out.txt", c.signal_number, c.prepare);
        EXPECT_EQ(WIFSIGNALED(status), c.ended_by_signal) << status;
        if (c.ended_by_signal) {
            EXPECT_EQ(WTERMSIG(status), c.signal_number);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit_status) << status;
        }
        EXPECT_EQ(folder.read("out.txt"), "old");
        EXPECT_EQ(folder_entries(folder.path).size(), c.temporary_left ? 2u : 1u);
    }
}
