#include "tests/support/fifo_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <stdexcept>

namespace {

void pause_milliseconds(long milliseconds) {
    const timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000};
    nanosleep(&pause, nullptr);
}

// Everything the child does is an async-signal-safe call.
bool write_all(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EAGAIN) {
            pollfd ready{fd, POLLOUT, 0};
            poll(&ready, 1, -1);
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The write end of a FIFO shows an error while no reader has it open.
void wait_for_a_reader(int writer) {
    for (;;) {
        pollfd state{writer, POLLOUT, 0};
        poll(&state, 1, 0);
        if ((state.revents & POLLERR) == 0) {
            return;
        }
        pause_milliseconds(1);
    }
}

[[noreturn]] void be_the_writer(const char* fifo, const char* bytes, size_t size, FifoWriting when,
                                int ready) {
    if (when == FifoWriting::opens_after_the_reader) {
        // As a producer started beside the reader in a shell line: its end is opened late.
        (void)!write(ready, "r", 1);
        close(ready);
        pause_milliseconds(300);
        const int late = open(fifo, O_WRONLY);
        _exit(late >= 0 && write_all(late, bytes, size) ? 0 : 1);
    }
    // Opened for reading and writing, a FIFO never waits (Linux); with it open as a reader the
    // write-only end opens at once too, and the reading end is then let go. Bytes written
    // before that wait in the FIFO for the next reader.
    const int both = open(fifo, O_RDWR);
    const int writer = both < 0 ? -1 : open(fifo, O_WRONLY | O_NONBLOCK);
    if (writer < 0 ||
        (when == FifoWriting::before_the_reader_opens && !write_all(both, bytes, size))) {
        _exit(126);
    }
    close(both);
    (void)!write(ready, "r", 1);
    close(ready);
    wait_for_a_reader(writer);
    if (when == FifoWriting::after_the_reader_waits) {
        pause_milliseconds(200);
        if (!write_all(writer, bytes, size)) {
            _exit(1);
        }
    }
    close(writer);
    _exit(0);
}

}  // namespace

FifoWriter::FifoWriter(const std::filesystem::path& fifo, const std::string& bytes,
                       FifoWriting when) {
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the FIFO " + fifo.string());
    }
    int ready[2];
    if (pipe(ready) != 0) {
        throw std::runtime_error("cannot make a pipe for the writer of " + fifo.string());
    }
    pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start the writer of " + fifo.string());
    }
    if (pid == 0) {
        close(ready[0]);
        be_the_writer(fifo.c_str(), bytes.data(), bytes.size(), when, ready[1]);
    }
    close(ready[1]);
    char signal_byte = 0;
    const bool started = read(ready[0], &signal_byte, 1) == 1;
    close(ready[0]);
    if (!started) {
        throw std::runtime_error("the writer of " + fifo.string() + " did not start");
    }
}

FifoWriter::~FifoWriter() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
    }
}
