#include "ingest/source_analysis.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ingest/ingest_error.h"

namespace {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long days_from_civil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

const char* kind_of_file(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

// The first bytes of a regular file. The file is opened without waiting (a FIFO with no
// writer would block the open for ever) and anything but a regular file is refused: the
// readers read a source more than once and the libraries seek in it.
std::string first_bytes(const std::string& path, size_t most) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw IngestError(path + ": cannot open the file");
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        const std::string kind = kind_of_file(st.st_mode);
        ::close(fd);
        if (folder)
            throw IngestError(path + ": is a folder, not a GRIB or netCDF file");
        throw IngestError(path + ": is " + kind + ", not a regular file: INGEST reads GRIB and " +
                          "netCDF files");
    }
    std::string bytes(most, '\0');
    size_t have = 0;
    while (have < most) {
        const ssize_t n = ::read(fd, bytes.data() + have, most - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

}  // namespace

long long ValidTime::hours() const {
    return days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 24 +
           hour;
}

std::string ValidTime::text() const {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d UTC", year, month, day, hour);
    return text;
}

std::string ValidTime::file_stem() const {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02dZ", month % 100, day % 100, hour % 100);
    return text;
}

ValidTime valid_time_from_hours(long long hours) {
    long long z = (hours >= 0 ? hours : hours - 23) / 24;
    const int hour = static_cast<int>(hours - z * 24);
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    ValidTime v;
    v.year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
    v.month = static_cast<int>(m);
    v.day = static_cast<int>(d);
    v.hour = hour;
    return v;
}

SourceContents read_source(const std::string& path) {
    const std::string first = first_bytes(path, 65536);
    if (first.rfind("CDF", 0) == 0 || first.rfind("\x89HDF", 0) == 0)
        return read_netcdf_source(path);
    // GRIB messages may follow a header of some other bytes (a bulletin heading); ecCodes
    // finds them. A file with no "GRIB" near its start is neither kind.
    bool grib = false;
    for (size_t at = first.find("GRIB"); at != std::string::npos && !grib;
         at = first.find("GRIB", at + 1))
        grib = at + 7 >= first.size() || first[at + 7] == 1 || first[at + 7] == 2;
    if (!grib)
        throw IngestError(path + ": is neither a GRIB nor a netCDF file");
    return read_grib_source(path);
}
