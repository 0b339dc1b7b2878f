// list_files: the catalogue of a pattern at the cursor, in the old listing form.
//
//   /home/desk/kovra
//   0315.50R          0316.50R          1201.50R          1202.50R
//   0103.50R
//     63324160 Bytes free
//
// A heading line with the run's directory, the matching names in columns 18 characters wide,
// four to a row (a longer name takes as many columns as it needs), then the free space of the
// file system in bytes, right-aligned in 10 positions. When nothing matches, the heading and
// "File not found". Every line is written with a new line, so a long catalogue scrolls inside
// the text window.
#include <sys/statvfs.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "forecast/services/virtual_pc.h"

constexpr size_t LISTING_COLUMN_WIDTH = 18;  // characters
constexpr size_t LISTING_COLUMNS = 4;        // columns of names a row

void list_files(VirtualPc& pc, std::string_view pattern) {
    const std::string directory = pc.files.directory.empty() ? "." : pc.files.directory;
    std::error_code error;
    std::filesystem::path shown = std::filesystem::absolute(directory, error);
    if (error)
        shown = directory;
    if (!std::filesystem::is_directory(directory, error)) {
        throw ServiceError("list_files: " + directory + ": the directory cannot be read");
    }
    std::string heading = shown.lexically_normal().string();
    while (heading.size() > 1 && heading.back() == '/') heading.pop_back();
    put_text(pc, heading, true);

    std::vector<std::string> names = matching_files(pc.files, pattern);
    if (names.empty()) {
        put_text(pc, "File not found", true);
        return;
    }
    std::string row;
    size_t used = 0;  // columns of the row taken
    for (const std::string& name : names) {
        size_t span = (name.size() + 1 + LISTING_COLUMN_WIDTH - 1) / LISTING_COLUMN_WIDTH;
        if (used > 0 && used + span > LISTING_COLUMNS) {
            while (!row.empty() && row.back() == ' ') row.pop_back();
            put_text(pc, row, true);
            row.clear();
            used = 0;
        }
        row += name;
        row.append(span * LISTING_COLUMN_WIDTH - name.size(), ' ');
        used += span;
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    put_text(pc, row, true);

    struct statvfs space {};
    if (::statvfs(directory.c_str(), &space) == 0) {
        char line[64];
        std::snprintf(line, sizeof line, "%10llu Bytes free",
                      static_cast<unsigned long long>(space.f_bavail) * space.f_frsize);
        put_text(pc, line, true);
    }
}
