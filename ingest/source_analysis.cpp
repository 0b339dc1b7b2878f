#include "ingest/source_analysis.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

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
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw IngestError(path + ": is a folder, not a GRIB or netCDF file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw IngestError(path + ": cannot open the file");
    char head[8] = {0};
    in.read(head, sizeof head);
    const std::string start(head, static_cast<size_t>(in.gcount()));
    if (start.rfind("CDF", 0) == 0 || start.rfind("\x89HDF", 0) == 0)
        return read_netcdf_source(path);
    // GRIB messages may follow a header of some other bytes (a bulletin heading); ecCodes
    // finds them. A file with no "GRIB" near its start is neither kind.
    std::string first(65536, '\0');
    in.clear();
    in.seekg(0);
    in.read(first.data(), static_cast<std::streamsize>(first.size()));
    first.resize(static_cast<size_t>(in.gcount()));
    bool grib = false;
    for (size_t at = first.find("GRIB"); at != std::string::npos && !grib;
         at = first.find("GRIB", at + 1))
        grib = at + 7 >= first.size() || first[at + 7] == 1 || first[at + 7] == 2;
    if (!grib)
        throw IngestError(path + ": is neither a GRIB nor a netCDF file");
    return read_grib_source(path);
}
