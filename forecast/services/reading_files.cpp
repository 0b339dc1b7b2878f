// Opening a file for reading. Only regular files are read: a FIFO would hold the program on
// its open (or its first read) until another program writes to it, and a device or folder is
// no file of the working folder. The file is opened without waiting and looked at before it
// is read, so nothing of the kind can stop the run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "forecast/services/files.h"

namespace {

const char* kind_of_file(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

}  // namespace

std::FILE* open_file_for_reading(const std::string& path, std::string* cause) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (cause)
            *cause = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (cause)
            *cause = std::string("not a regular file (") + kind_of_file(info.st_mode) + ")";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        if (cause)
            *cause = std::strerror(errno);
        ::close(fd);
    }
    return file;
}
