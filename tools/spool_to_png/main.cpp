// spool_to_png SPOOL OUT_PREFIX: the pages of a printer spool file as PNG pictures
// OUT_PREFIX-1.png, OUT_PREFIX-2.png, ..., one per printed page.
//
// The spool is checked whole before the first page is written: a bad byte anywhere leaves no
// page, and no page may land on the spool file itself (through a link or another spelling
// of its name). A spool whose last printout is cut off gives the pages of the printouts
// before it and ends with a line naming the cut printout and exit status 1, so a script can
// tell that the spool was not rendered whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "command_line/tool_command_line.h"
#include "forecast/front_ends/png_image.h"
#include "safe_output/safe_output.h"
#include "tools/spool_to_png/spool_render.h"

namespace {

const char* const USAGE =
    "usage: spool_to_png SPOOL OUT_PREFIX\n"
    "  renders the printer spool file SPOOL (for example KOVRA.PRN) as pages\n"
    "  OUT_PREFIX-1.png, OUT_PREFIX-2.png, ... (216 pixels an inch)\n";
constexpr CommandLineOption OPTIONS[] = {HELP_OPTION, VERSION_OPTION};

const std::array<Rgb, 2> PAPER_AND_INK = {{{255, 255, 255}, {0, 0, 0}}};

// Opens a regular file for reading; a FIFO or device is refused without waiting on it.
std::FILE* open_spool(const std::string& path, std::string& cause) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        cause = std::string("cannot open the spool file (") + std::strerror(errno) + ")";
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        cause = S_ISDIR(info.st_mode) ? "is a folder, not a spool file"
                                      : "is not a regular file (a spool file is read twice)";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        cause = std::string("cannot open the spool file (") + std::strerror(errno) + ")";
        ::close(fd);
    }
    return file;
}

std::string page_path(const std::string& prefix, long page) {
    return prefix + "-" + std::to_string(page) + ".png";
}

std::string pages_text(long pages) {
    if (pages == 0)
        return "no page was written";
    return pages == 1 ? "the 1 page before it was written"
                      : "the " + std::to_string(pages) + " pages before it were written";
}

}  // namespace

int main(int argc, char** argv) {
    guard_standard_streams();  // a reader of the page list that goes away stops no page
    ParsedCommandLine parsed;
    if (const auto status =
            read_tool_command_line(argc, argv, OPTIONS, "spool_to_png", USAGE, parsed))
        return *status;
    if (parsed.operands.size() != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string spool = parsed.operands[0], prefix = parsed.operands[1];
    std::string cause;
    std::FILE* file = open_spool(spool, cause);
    if (!file) {
        std::fprintf(stderr, "spool_to_png: %s: %s\n", spool.c_str(), cause.c_str());
        return 1;
    }
    SpoolSource source;
    source.file = file;
    SpoolEnd checked;
    std::string error;
    if (!check_spool(source, checked, &error)) {
        std::fprintf(stderr, "spool_to_png: %s: %s\n", spool.c_str(), error.c_str());
        std::fclose(file);
        return 1;
    }
    for (long page = 1; page <= checked.pages; ++page) {
        std::error_code ignored;
        const std::string path = page_path(prefix, page);
        if (std::filesystem::equivalent(path, spool, ignored)) {
            std::fprintf(stderr,
                         "spool_to_png: %s: page %ld would be written over the spool file %s; "
                         "choose another OUT_PREFIX\n",
                         path.c_str(), page, spool.c_str());
            std::fclose(file);
            return 1;
        }
    }
    long pages = 0;
    bool page_failed = false;
    SpoolEnd end;
    const bool rendered = draw_spool(
        source, checked,
        [&](Framebuffer&& page, std::string* why) {
            const std::string path = page_path(prefix, ++pages);
            page_failed = !write_indexed_png(path, page, why, PAPER_AND_INK);
            if (page_failed)
                return false;
            std::printf("%s\n", path.c_str());
            return true;
        },
        end, &error);
    std::fclose(file);
    if (!rendered) {
        // A page that cannot be written names its file; a spool that cannot be read its name.
        if (page_failed)
            std::fprintf(stderr, "spool_to_png: %s\n", error.c_str());
        else
            std::fprintf(stderr, "spool_to_png: %s: %s\n", spool.c_str(), error.c_str());
        return 1;
    }
    if (end.cut_off) {
        std::fprintf(stderr, "spool_to_png: %s: the printout from byte %zu is cut off (%s); %s\n",
                     spool.c_str(), end.cut_printout_start, end.cut_cause.c_str(),
                     pages_text(end.pages).c_str());
        return 1;
    }
    if (pages == 0)
        std::printf("spool_to_png: %s: no page printed\n", spool.c_str());
    return 0;
}
