/*
 * Runs one program to its end as a child process and returns its exit status with all it wrote.
 * The input is written to a file in a new temporary folder before the fork, and the two outputs
 * are read back from there only once the child has ended. Trouble before the child exists is
 * thrown as an exception; trouble in the child before the program takes over can only show as exit
 * status 126 or 127.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const fs::path& folder, const std::string& input,
                       const std::vector<std::pair<std::string, std::string>>& environment,
                       const RunConditions& conditions) {
    // The child's three streams are files, so nothing it writes can fill a pipe and stall it.
    std::string pattern = (fs::temp_directory_path() / "program-run-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name only after
    // this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder for the streams of " + program);
    }
    const fs::path capture = pattern;
    const fs::path input_path = capture / "input";
    const fs::path console_path = capture / "console";
    const fs::path errors_path = capture / "errors";
    write_bytes(input_path, input);
    // Built before the fork, so the child need not allocate for it. The pointers borrow from
    // program and arguments, and execv needs the closing null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int gone_console[2] = {-1, -1};
    if (conditions.console_reader_gone) {
        if (pipe(gone_console) != 0) {
            throw std::runtime_error("cannot make a pipe for " + program);
        }
        close(gone_console[0]);  // the reader is gone before the program starts
    }

    const pid_t child = fork();
    if (child < 0) {
        std::error_code ignored;
        fs::remove_all(capture, ignored);
        throw std::runtime_error("cannot start " + program);
    }
    if (child == 0) {
        const int in = open(input_path.c_str(), O_RDONLY);
        const int console = conditions.console_reader_gone
                                ? gone_console[1]
                                : open(console_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errors = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || console < 0 || errors < 0 || chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // An ignored signal stays ignored across execv, so both are put back to their default,
        // which ends the program on a write to a pipe without a reader or past the file size
        // limit.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        // The limit also covers the console and errors files, as they are regular files written by
        // the same process.
        if (conditions.file_size_limit > 0) {
            const rlimit limit{conditions.file_size_limit, conditions.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(126);
            }
        }
        dup2(in, 0);
        dup2(console, 1);
        dup2(errors, 2);
        // No PATH search takes place, and a relative program name is resolved from folder, since
        // chdir has already happened.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (conditions.console_reader_gone) {
        close(gone_console[1]);
    }
    int status = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(conditions.seconds_allowed);
    for (;;) {
        // With no time limit waitpid blocks and never returns 0, so the deadline goes unused.
        const int options = conditions.seconds_allowed > 0 ? WNOHANG : 0;
        const pid_t ended = waitpid(child, &status, options);
        if (ended == child) {
            break;
        }
        if (ended == 0 && std::chrono::steady_clock::now() >= deadline) {
            // The loop goes on after the kill, because the child must still be reaped to fill in
            // status.
            kill(child, SIGKILL);
        } else if (ended == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ProgramRun run;
    // A program killed at the deadline gives 128 + 9 = 137, as a shell would report it.
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.console = read_bytes(console_path);
    run.errors = read_bytes(errors_path);
    std::error_code ignored;
    fs::remove_all(capture, ignored);
    return run;
}
