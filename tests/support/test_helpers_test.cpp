// The shared test helpers themselves: a helper that passed what it should catch would hide
// the faults of every test that uses it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include "tests/support/expect_error.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace {

// Derived from std::runtime_error, so a plain runtime_error with the same text is still another
// kind.
struct OtherError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(ExpectError, PassesOnlyTheRightKindWithTheExactText) {
    expect_error([] { throw std::runtime_error("the text"); }, "the text");
    expect_error<OtherError>([] { throw OtherError("the text"); }, "the text");
    // The macro takes in the failure its statement adds, so this test stays green, and it requires
    // exactly one whose message contains the given words.
    EXPECT_NONFATAL_FAILURE(expect_error([] {}, "the text"), "none came");
    EXPECT_NONFATAL_FAILURE(expect_error([] { throw std::runtime_error("the tex"); }, "the text"),
                            "the tex");
    EXPECT_NONFATAL_FAILURE(
        expect_error<OtherError>([] { throw std::runtime_error("the text"); }, "the text"),
        "another kind came");
}

// The inner block ends both folders' lives while the test still runs, so their removal can be
// checked.
TEST(ScratchFolder, IsFreshForEachAndGoneAfterAPassingTest) {
    std::filesystem::path kept;
    {
        ScratchFolder one;
        ScratchFolder two("label");
        EXPECT_NE(one.path, two.path);
        EXPECT_TRUE(std::filesystem::is_empty(one.path));
        // The length 3 keeps the zero byte; without it the string would end after "x".
        one.write("a.txt", std::string("x\0y", 3));
        EXPECT_EQ(one.read("a.txt"), std::string("x\0y", 3));
        EXPECT_EQ(read_bytes(one.file("a.txt")), one.read("a.txt"));
        std::filesystem::create_directories(one.path / "locked");
        // An ordinary user cannot list such a folder, so the destructor must restore its
        // permissions before removing it.
        std::filesystem::permissions(one.path / "locked", std::filesystem::perms::none);
        kept = one.path;
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(ProgramRun, GivesTheStatusBothStreamsTheInputAndTheEnvironment) {
    ScratchFolder folder;
    // Each command shows one part of the run: cat the input, echo the variable and standard error,
    // pwd the working folder, exit the status. The expected path is canonical because the
    // temporary folder may be reached through a link.
    const ProgramRun run =
        run_program("/bin/sh", {"-c", "cat; echo \"$GREETING\" >&2; pwd; exit 3"}, folder.path,
                    "typed\n", {{"GREETING", "hello"}});
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.console, "typed\n" + std::filesystem::canonical(folder.path).string() + "\n");
    EXPECT_EQ(run.errors, "hello\n");
    EXPECT_EQ(run_program("/bin/sh", {"-c", "kill -9 $$"}, folder.path).exit_status, 128 + 9);
}

TEST(ProgramRun, SetsUpTheFaultsAProgramMustSurvive) {
    // Without a guard of its own a program is ended by the signals, as from a shell, even when
    // the test process ignores them.
    ScratchFolder folder;
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(run_program("/bin/sh", {"-c", "echo lost; echo still >&2"}, folder.path, "", {},
                          {.console_reader_gone = true})
                  .exit_status,
              128 + SIGPIPE);
    const ProgramRun limited = run_program("/bin/sh", {"-c", "head -c 2000 /dev/zero > big"},
                                           folder.path, "", {}, {.file_size_limit = 1024});
    EXPECT_EQ(limited.exit_status, 128 + SIGXFSZ);
    EXPECT_EQ(std::filesystem::file_size(folder.path / "big"), 1024u);
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    // A run that waits for ever is killed when its time is up; one that ends sooner is not.
    EXPECT_EQ(
        run_program("/bin/sh", {"-c", "exec sleep 60"}, folder.path, "", {}, {.seconds_allowed = 1})
            .exit_status,
        128 + SIGKILL);
    EXPECT_EQ(run_program("/bin/sh", {"-c", "exit 3"}, folder.path, "", {}, {.seconds_allowed = 1})
                  .exit_status,
              3);
}

}  // namespace
