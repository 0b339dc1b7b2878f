#include "safe_output/safe_output.h"

#include "safe_output/temporary_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr const char* CREATE = "cannot create the output file";
constexpr const char* WRITE = "cannot write the output file";
constexpr const char* REPLACE = "cannot replace the output file";

// The kernel's own bound on links followed in one name.
constexpr int MAX_LINKS_FOLLOWED = 40;

OutputFileError system_error(const char* operation, const std::string& path, int error_number) {
    return OutputFileError(operation, path, std::strerror(error_number), error_number);
}

// What an existing output that is not a regular file is, for the refusal.
const char* special_file_kind(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "it is a FIFO, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    return "it is not a regular file";
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The umask can only be read by setting it, which for that moment would give a file another
// thread creates the wrong permissions: it is read once, while the program starts on one
// thread, and this program never changes it.
const mode_t PROGRAM_UMASK = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}();

mode_t current_umask() {
    return PROGRAM_UMASK;
}

// Creates the temporary file beside target: `<target>.partial-XXXXXX`, or a short name in the
// same folder when that would be too long. Returns the descriptor, -1 with errno set.
int create_temporary(const std::string& target, std::string& name) {
    for (const std::string& pattern :
         {target + ".partial-XXXXXX", folder_of(target) + "/.partial-XXXXXX"}) {
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const sigset_t previous = hold_signals();
        const int fd = mkstemp(buffer.data());
        const int made_errno = errno;
        if (fd >= 0)
            remember_temporary_file(buffer.data());
        release_signals(previous);
        if (fd >= 0) {
            name = buffer.data();
            return fd;
        }
        errno = made_errno;
        if (errno != ENAMETOOLONG) {
            return -1;
        }
    }
    return -1;
}

}  // namespace

OutputFileError::OutputFileError(std::string operation_text, std::string path_text,
                                 std::string cause_text, int error)
    : std::runtime_error(operation_text + " \"" + path_text + "\": " + cause_text),
      operation(std::move(operation_text)),
      path(std::move(path_text)),
      cause(std::move(cause_text)),
      error_number(error) {}

SafeOutput::SafeOutput(SafeOutput&& other) noexcept
    : path(std::move(other.path)),
      target(std::move(other.target)),
      temporary(std::exchange(other.temporary, std::string())),
      file(std::exchange(other.file, nullptr)),
      error_number(other.error_number),
      written_by_name(other.written_by_name),
      target_existed(other.target_existed),
      target_mode(other.target_mode),
      target_uid(other.target_uid),
      target_gid(other.target_gid) {}

SafeOutput& SafeOutput::operator=(SafeOutput&& other) noexcept {
    if (this != &other) {
        discard_safe_output(*this);
        path = std::move(other.path);
        target = std::move(other.target);
        temporary = std::exchange(other.temporary, std::string());
        file = std::exchange(other.file, nullptr);
        error_number = other.error_number;
        written_by_name = other.written_by_name;
        target_existed = other.target_existed;
        target_mode = other.target_mode;
        target_uid = other.target_uid;
        target_gid = other.target_gid;
    }
    return *this;
}

SafeOutput::~SafeOutput() {
    discard_safe_output(*this);
}

std::string resolve_output_target(const std::string& path) {
    std::string current = path;
    for (int followed = 0; followed <= MAX_LINKS_FOLLOWED; ++followed) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        std::vector<char> link(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
        ssize_t length = 0;
        for (;;) {
            length = readlink(current.c_str(), link.data(), link.size());
            if (length < 0) {
                throw system_error(CREATE, path, errno);
            }
            if (static_cast<size_t>(length) < link.size()) {
                break;
            }
            link.resize(link.size() * 2);  // the link changed since lstat
        }
        const std::string points_to(link.data(), static_cast<size_t>(length));
        current = !points_to.empty() && points_to[0] == '/' ? points_to
                                                            : folder_of(current) + "/" + points_to;
    }
    throw system_error(CREATE, path, ELOOP);
}

SafeOutput open_safe_output(const std::string& path) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (path.empty()) {
        throw OutputFileError(CREATE, path, "no file name given", ENOENT);
    }
    SafeOutput output;
    output.path = path;
    output.target = resolve_output_target(path);

    struct stat status {};
    if (stat(output.target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            throw OutputFileError(WRITE, path, "it is a folder", EISDIR);
        }
        if (!S_ISREG(status.st_mode)) {
            throw OutputFileError(WRITE, path, special_file_kind(status.st_mode), EINVAL);
        }
        // A file the user may not write is not replaced behind their back.
        if (access(output.target.c_str(), W_OK) != 0) {
            throw system_error(WRITE, path, errno);
        }
        output.target_existed = true;
        output.target_mode = status.st_mode & 07777 & ~(S_ISUID | S_ISGID);
        output.target_uid = status.st_uid;
        output.target_gid = status.st_gid;
    } else if (errno != ENOENT) {
        throw system_error(CREATE, path, errno);
    } else {
        output.target_mode = 0666 & ~current_umask();
    }

    const int fd = create_temporary(output.target, output.temporary);
    if (fd < 0) {
        const int error = errno;
        if (output.target_existed) {
            throw OutputFileError(
                CREATE, path,
                std::string("cannot create a new file in its folder: ") + std::strerror(error),
                error);
        }
        throw system_error(CREATE, path, error);
    }
    output.file = fdopen(fd, "wb");
    if (output.file == nullptr) {
        const int error = errno;
        close(fd);
        discard_safe_output(output);
        throw system_error(CREATE, path, error);
    }
    return output;
}

bool write_safe_output(SafeOutput& output, std::string_view bytes) {
    if (output.file == nullptr || output.error_number != 0) {
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), output.file) != bytes.size()) {
        output.error_number = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

void write_safe_output_by_name(SafeOutput& output) {
    if (output.file == nullptr) {
        return;
    }
    std::FILE* file = std::exchange(output.file, nullptr);
    output.written_by_name = true;
    errno = 0;
    if (std::fclose(file) != 0 && output.error_number == 0) {
        output.error_number = errno != 0 ? errno : EIO;
    }
}

namespace {

// The commit of a temporary file another library wrote by name: it is opened again (not
// following a link put in its place) to be flushed and given its permissions.
void commit_written_by_name(SafeOutput& output) {
    auto fail = [&output](const char* operation, int error) {
        discard_safe_output(output);
        throw system_error(operation, output.path, error);
    };
    if (output.error_number != 0) {
        fail(WRITE, output.error_number);
    }
    const int fd = open(output.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fail(WRITE, errno);
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        fail(WRITE, EINVAL);
    }
    if (output.target_existed && fsync(fd) != 0 && errno != EINVAL && errno != EROFS &&
        errno != ENOTSUP) {
        const int error = errno;
        close(fd);
        fail(WRITE, error);
    }
    if (output.target_existed && geteuid() == 0 &&
        (output.target_uid != 0 || output.target_gid != 0)) {
        (void)!fchown(fd, output.target_uid, output.target_gid);
    }
    if (fchmod(fd, output.target_mode) != 0) {
        const int error = errno;
        close(fd);
        fail(WRITE, error);
    }
    close(fd);
    if (std::rename(output.temporary.c_str(), output.target.c_str()) != 0) {
        fail(REPLACE, errno);
    }
    forget_temporary_file(output.temporary);
    output.temporary.clear();
}

}  // namespace

void commit_safe_output(SafeOutput& output) {
    if (output.written_by_name && output.file == nullptr && !output.temporary.empty()) {
        commit_written_by_name(output);
        return;
    }
    if (output.file == nullptr) {
        throw OutputFileError(WRITE, output.path, "the file is not open", EBADF);
    }
    auto fail = [&output](const char* operation, int error) {
        discard_safe_output(output);
        throw system_error(operation, output.path, error);
    };
    errno = 0;
    if (std::fflush(output.file) != 0 && output.error_number == 0) {
        output.error_number = errno != 0 ? errno : EIO;
    }
    if (output.error_number == 0 && std::ferror(output.file)) {
        output.error_number = EIO;  // a write by the caller failed; its errno is gone
    }
    if (output.error_number != 0) {
        fail(WRITE, output.error_number);
    }
    const int fd = fileno(output.file);
    // A file that replaces another is on the disk before it takes the old one's place, so a
    // crash leaves one or the other. A new file replaces nothing a crash could take away, and
    // a run writes dozens of them (pictures, tables): those are left to the system's own
    // write-back, which spares a disk flush for each.
    if (output.target_existed && fsync(fd) != 0 && errno != EINVAL && errno != EROFS &&
        errno != ENOTSUP) {
        fail(WRITE, errno);
    }
    if (output.target_existed && geteuid() == 0 &&
        (output.target_uid != 0 || output.target_gid != 0)) {
        // Replacing a user's file as root keeps it theirs; a failure leaves it root's.
        (void)!fchown(fd, output.target_uid, output.target_gid);
    }
    if (fchmod(fd, output.target_mode) != 0) {
        fail(WRITE, errno);
    }
    std::FILE* file = std::exchange(output.file, nullptr);
    if (std::fclose(file) != 0) {
        fail(WRITE, errno);
    }
    if (std::rename(output.temporary.c_str(), output.target.c_str()) != 0) {
        fail(REPLACE, errno);
    }
    forget_temporary_file(output.temporary);
    output.temporary.clear();
}

void discard_safe_output(SafeOutput& output) noexcept {
    if (output.file != nullptr) {
        std::fclose(std::exchange(output.file, nullptr));
    }
    if (!output.temporary.empty()) {
        unlink(output.temporary.c_str());
        forget_temporary_file(output.temporary);
        output.temporary.clear();
    }
}

void write_whole_file(const std::string& path, std::string_view bytes) {
    SafeOutput output = open_safe_output(path);
    if (!write_safe_output(output, bytes)) {
        const int error = output.error_number;
        discard_safe_output(output);
        throw system_error(WRITE, path, error);
    }
    commit_safe_output(output);
}

void guard_standard_streams() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != fd) {
                dup2(opened, fd);
                close(opened);
            }
        }
    }
}
