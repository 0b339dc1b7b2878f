// The printer channel: a byte stream that reaches the spool file, a device or a command
// unchanged. Nothing is added, translated or held back beyond the C library's buffer, which
// printer_flush and closing empty.
//
// The spool file ("KOVRA.PRN" in the run's directory, matched without regard to case) is
// opened for appending and created when missing. A device file is opened for appending and
// never created: a device path that does not exist is an error. A command is started with
// popen and gets the bytes on its standard input; SIGPIPE is ignored from then on, so a command
// that stops reading shows up as a write error (EPIPE) instead of ending the program unseen,
// and a command that exits with a non-zero status is reported when the printer is closed.
//
// A destination that is a regular file gets each printout whole or not at all: its length is
// noted when the channel opens and after every flush (the end of a printout), and a write that
// fails cuts the file back to that length before the refusal goes up, so the spool holds only
// whole printouts. The channel is closed at once, its buffered bytes dropped, so that the one
// refusal is the only line. A device or a pipe keeps what reached it; it cannot be taken back.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "forecast/services/printer_channel.h"
#include "forecast/services/virtual_pc.h"

static std::string printer_name(const Printer& printer) {
    switch (printer.target) {
        case Printer::Target::spool_file:
            return "spool file " + printer.destination;
        case Printer::Target::device:
            return "printer device " + printer.destination;
        case Printer::Target::command:
            return "printer command \"" + printer.destination + "\"";
    }
    return printer.destination;
}

[[noreturn]] static void refuse(const char* operation, const Printer& printer,
                                const std::string& cause) {
    throw ServiceError(std::string(operation) + ": " + printer_name(printer) + ": " + cause);
}

// The length of the open destination when it is a regular file, else -1.
static long long regular_file_length(std::FILE* handle) {
    struct stat status {};
    if (fstat(fileno(handle), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<long long>(status.st_size);
}

// Closes a spool file or device whose write has failed, dropping what is still buffered, and
// cuts a regular file back to its last whole printout. Returns what the refusal adds.
static std::string drop_cut_printout(Printer& printer) {
    std::FILE* handle = printer.handle;
    printer.handle = nullptr;
    if (printer.whole_length < 0) {
        std::fclose(handle);
        return "";
    }
    // Closing may write some of the buffer still; the cut is made after it, on a copy of the
    // descriptor.
    const int fd = ::dup(fileno(handle));
    if (fd < 0) {
        (void)!::ftruncate(fileno(handle), static_cast<off_t>(printer.whole_length));
        std::fclose(handle);
        return "";
    }
    std::fclose(handle);
    const bool cut = ::ftruncate(fd, static_cast<off_t>(printer.whole_length)) == 0;
    const int error = errno;
    ::close(fd);
    if (!cut)
        return std::string(", and the cut printout stays in it (cannot shorten it: ") +
               std::strerror(error) + ")";
    return "; the printout is not kept";
}

// A failed write: the command's channel stays for close_printer to report its end; a spool
// file or device is closed, a spool file cut back to its last whole printout.
[[noreturn]] static void refuse_write(const char* operation, Printer& printer, int error) {
    std::string cause = std::strerror(error);
    if (printer.target != Printer::Target::command)
        cause += drop_cut_printout(printer);
    refuse(operation, printer, cause);
}

static void open_channel(VirtualPc& pc, const char* operation) {
    Printer& printer = pc.printer;
    if (printer.handle)
        return;
    switch (printer.target) {
        case Printer::Target::spool_file: {
            std::string path = resolve_file_name(pc.files, printer.destination);
            printer.handle = std::fopen(path.c_str(), "ab");
            break;
        }
        case Printer::Target::device: {
            int fd = ::open(printer.destination.c_str(), O_WRONLY | O_APPEND | O_NOCTTY);
            if (fd >= 0) {
                printer.handle = ::fdopen(fd, "ab");
                if (!printer.handle)
                    ::close(fd);
            }
            break;
        }
        case Printer::Target::command:
            std::signal(SIGPIPE, SIG_IGN);
            std::fflush(nullptr);  // nothing of ours buffered is handed down to the child
            printer.handle = ::popen(printer.destination.c_str(), "w");
            break;
    }
    if (!printer.handle)
        refuse(operation, printer, std::strerror(errno));
    printer.whole_length =
        printer.target == Printer::Target::command ? -1 : regular_file_length(printer.handle);
}

void open_printer(VirtualPc& pc, int width) {
    // The width of the old printer statement only switched its automatic line ends, and this
    // channel never adds any: every width is taken as 255.
    (void)width;
    open_channel(pc, "open_printer");
}

void printer_put_byte(VirtualPc& pc, uint8_t byte) {
    open_channel(pc, "printer_put_byte");
    if (std::fputc(byte, pc.printer.handle) == EOF) {
        refuse_write("printer_put_byte", pc.printer, errno);
    }
    ++pc.printer.bytes_sent;
}

void printer_flush(VirtualPc& pc) {
    Printer& printer = pc.printer;
    if (!printer.handle)
        return;
    if (std::fflush(printer.handle) != 0) {
        refuse_write("printer_flush", printer, errno);
    }
    if (printer.whole_length >= 0)
        printer.whole_length = regular_file_length(printer.handle);
}

std::string close_printer(Printer& printer) {
    if (!printer.handle)
        return "";
    std::FILE* handle = printer.handle;
    printer.handle = nullptr;
    std::string cause;
    if (std::fflush(handle) != 0) {
        cause = std::strerror(errno);
        if (printer.target != Printer::Target::command) {
            printer.handle = handle;
            cause += drop_cut_printout(printer);
            return "close_printer: " + printer_name(printer) + ": " + cause;
        }
    }
    if (printer.target == Printer::Target::command) {
        int status = ::pclose(handle);
        if (cause.empty()) {
            if (status == -1) {
                cause = std::strerror(errno);
            } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
                cause = "the command exited with status " + std::to_string(WEXITSTATUS(status));
            } else if (WIFSIGNALED(status)) {
                cause = "the command was ended by signal " + std::to_string(WTERMSIG(status));
            }
        }
    } else if (std::fclose(handle) != 0 && cause.empty()) {
        cause = std::strerror(errno);
    }
    return cause.empty() ? "" : "close_printer: " + printer_name(printer) + ": " + cause;
}
