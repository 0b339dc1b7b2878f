/*
 * Looks for the installed data by walking up from the executable to the nearest CMakeCache.txt,
 * then by trying the install folders. A candidate counts only when it holds KOVRA.d, and an empty
 * path reports that none did.
 */
#include "forecast/data_files/installed_data.h"

#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool is_data_folder(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "KOVRA.d", error);
}

// The source folder a build tree was configured from, as its CMakeCache.txt records it.
fs::path configured_source_folder(const fs::path& cache) {
    std::ifstream in(cache);
    std::string line;
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    while (std::getline(in, line)) {
        // Searching from position 0 only makes this a prefix test.
        if (line.rfind(key, 0) == 0) {
            return fs::path(line.substr(key.size()));
        }
    }
    return {};
}

}  // namespace

fs::path find_installed_data(const fs::path& executable) {
    std::error_code error;
    const fs::path start = fs::weakly_canonical(executable, error).parent_path();
    // For /b/forecast/kovra the folders tried are /b/forecast, /b and /.
    for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(folder / "CMakeCache.txt", error)) {
            const fs::path source = configured_source_folder(folder / "CMakeCache.txt");
            if (!source.empty() && is_data_folder(source / "data")) {
                return source / "data";
            }
            if (is_data_folder(folder / "data")) {
                return folder / "data";
            }
            // The nearest cache ends the climb even when it leads to no data; the install folders
            // are tried next.
            break;
        }
        // The root is its own parent, so without this test the loop would never end.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    // /usr/local/bin/kovra gives /usr/local/share/kovra.
    const fs::path beside = start.parent_path() / "share" / "kovra";
    if (is_data_folder(beside)) {
        return beside;
    }
#ifdef KOVRA_DATA_INSTALLED
    if (is_data_folder(KOVRA_DATA_INSTALLED)) {
        return fs::path(KOVRA_DATA_INSTALLED);
    }
#endif
    return {};
}
