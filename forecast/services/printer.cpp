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
#include <fcntl.h>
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

static void refuse(const char* operation, const Printer& printer, const std::string& cause) {
    throw ServiceError(std::string(operation) + ": " + printer_name(printer) + ": " + cause);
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
        refuse("printer_put_byte", pc.printer, std::strerror(errno));
    }
    ++pc.printer.bytes_sent;
}

void printer_flush(VirtualPc& pc) {
    if (pc.printer.handle && std::fflush(pc.printer.handle) != 0) {
        refuse("printer_flush", pc.printer, std::strerror(errno));
    }
}

std::string close_printer(Printer& printer) {
    if (!printer.handle)
        return "";
    std::FILE* handle = printer.handle;
    printer.handle = nullptr;
    std::string cause;
    if (std::fflush(handle) != 0)
        cause = std::strerror(errno);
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
