/*
 * Starts a program in a child process and turns what it leaves behind into a ProgramRun. The child
 * writes its console and error text to two files in a capture folder of its own, apart from the
 * folder under test. The parent reads them after the child has ended and before the capture folder
 * is removed on return.
 */
#include "program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "filters-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so afterwards pattern holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // A test may have taken permissions away from the folder. Errors are ignored because a
    // destructor must not throw.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

std::string read_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const fs::path& folder) {
    ScratchFolder capture;
    fs::path console_path = capture.path / "console";
    fs::path errors_path = capture.path / "errors";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot start " + program);
    }
    if (child == 0) {
        // These files are opened before chdir, but execv runs after it, so a relative program path
        // would be looked up from folder.
        int console = open(console_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int errors = open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int nothing = open("/dev/null", O_RDONLY);
        if (console < 0 || errors < 0 || nothing < 0 || chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        dup2(nothing, 0);
        dup2(console, 1);
        dup2(errors, 2);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ProgramRun run;
    // A child ended by a signal gets 128 plus its number, so signal 11 gives 139.
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.console = read_bytes(console_path);
    run.errors = read_bytes(errors_path);
    return run;
}
