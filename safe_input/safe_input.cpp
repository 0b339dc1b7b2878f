#include "safe_input/safe_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// How long a FIFO is watched for a writer that has not opened it yet, and how often.
constexpr int WRITER_GRACE_MS = 2000;
constexpr int WRITER_POLL_MS = 10;

// What a file that is neither a regular file nor a pipe is, for the refusal.
const char* kind_refusal(mode_t mode) {
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    return "it is not a regular file";
}

bool kind_taken(mode_t mode, InputKinds kinds) {
    return S_ISREG(mode) || S_ISFIFO(mode) || kinds == InputKinds::any_but_folders;
}

InputFile refused(int fd, int error_number, std::string cause) {
    close(fd);
    InputFile input;
    input.opened = true;
    input.error_number = error_number;
    input.cause = std::move(cause);
    return input;
}

}  // namespace

InputFile open_input_file(const std::string& path, InputKinds kinds) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        InputFile input;
        input.error_number = errno;
        input.cause = std::strerror(errno);
        return input;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        const int error_number = errno;
        return refused(fd, error_number, std::strerror(error_number));
    }
    if (S_ISDIR(status.st_mode)) {
        return refused(fd, EISDIR, std::strerror(EISDIR));
    }
    if (!kind_taken(status.st_mode, kinds)) {
        return refused(fd, 0, kind_refusal(status.st_mode));
    }
    // A FIFO without a writer reads as ended at once; one whose writer has sent nothing yet
    // has no byte to give without waiting.
    int first_byte = EOF;
    if (S_ISFIFO(status.st_mode)) {
        unsigned char byte = 0;
        ssize_t got = 0;
        // A writer started beside the reader ("producer > fifo & process fifo out") may open
        // its end a moment after the reader: it is given a short while before the FIFO counts
        // as one nobody writes to.
        for (int waited_ms = 0;; waited_ms += WRITER_POLL_MS) {
            do {
                got = read(fd, &byte, 1);
            } while (got < 0 && errno == EINTR);
            if (got != 0 || waited_ms >= WRITER_GRACE_MS)
                break;
            usleep(WRITER_POLL_MS * 1000);
        }
        if (got == 0) {
            return refused(fd, 0, "it is a FIFO with no writer");
        }
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            const int error_number = errno;
            return refused(fd, error_number, std::strerror(error_number));
        }
        if (got == 1) {
            first_byte = byte;
        }
    }
    // O_NONBLOCK is the only status flag the file was opened with.
    if (fcntl(fd, F_SETFL, 0) != 0) {
        const int error_number = errno;
        return refused(fd, error_number, std::strerror(error_number));
    }
    InputFile input;
    input.opened = true;
    input.status = status;
    input.file.reset(fdopen(fd, "rb"));
    if (input.file == nullptr) {
        const int error_number = errno;
        return refused(fd, error_number, std::strerror(error_number));
    }
    if (first_byte != EOF) {
        std::ungetc(first_byte, input.file.get());
    }
    return input;
}
