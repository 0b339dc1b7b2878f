// Records files for the analysis tests, written in the converter's form.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct RecordLine {
    std::string station;
    double latitude;
    double longitude_west;
    std::string height_dam;  // as the converter writes it
};

// Only station, position and height vary; the other six fields are fixed. The height is copied as
// text, so a test can pass "5//". Positions are rounded to two decimals.
inline std::string record_text(const RecordLine& r) {
    char line[128];
    std::snprintf(line, sizeof line, "%s,%.2f,%.2f,100,%s,-11,-26,265,29,0", r.station.c_str(),
                  r.latitude, r.longitude_west, r.height_dam.c_str());
    return line;
}

inline void write_records(const std::filesystem::path& path, const std::vector<RecordLine>& records,
                          bool with_end = true) {
    // Binary mode keeps the written CR LF from becoming CR CR LF on Windows.
    std::ofstream out(path, std::ios::binary);
    for (const RecordLine& r : records) {
        out << record_text(r) << "\r\n";
    }
    if (with_end) {
        out << "-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9\r\n";
    }
}
