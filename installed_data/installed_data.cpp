/*
 * Locates installed data by testing places in turn for a marker file. The path from
 * running_program is what the finders expect as executable; find_data_folder resolves it, then
 * tries the installation around it, an enclosing build tree and the configured prefix. It gives an
 * empty path when none matches, which find_station_table replaces with the configured place.
 * module_places tests nothing and leaves the trying to its caller.
 */
#include "installed_data/installed_data.h"

#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool holds(const fs::path& folder, std::string_view marker) {
    std::error_code error;
    return fs::is_regular_file(folder / marker, error);
}

// The source folder a build tree was configured from, as its CMakeCache.txt records it.
fs::path configured_source_folder(const fs::path& cache) {
    std::ifstream in(cache);
    std::string line;
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            return fs::path(line.substr(key.size()));
        }
    }
    return {};
}

// The data/ folder of the build tree the program lies in, when it lies in one.
fs::path build_tree_data(const fs::path& program_folder) {
    std::error_code error;
    for (fs::path folder = program_folder; !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(folder / "CMakeCache.txt", error)) {
            const fs::path source = configured_source_folder(folder / "CMakeCache.txt");
            // The nearest cache decides: when it records no source folder, the build folder's own
            // data/ is taken and no higher folder is searched.
            return source.empty() ? folder / "data" : source / "data";
        }
        // A root folder is its own parent, so without this stop the walk up from an absolute path
        // would never end.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return {};
}

}  // namespace

fs::path running_program(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) {
        self = fs::absolute(argv0 != nullptr ? argv0 : "", error);
    }
    return self;
}

fs::path find_data_folder(const fs::path& executable, std::string_view folder,
                          std::string_view marker) {
    std::error_code error;
    // Links are resolved first, so a program started through a link still looks beside its real
    // file: /opt/k/bin/KOVRA gives /opt/k/bin here, and /opt/k is the root that INSTALL_DATADIR is
    // joined to.
    const fs::path program_folder = fs::weakly_canonical(executable, error).parent_path();
    const fs::path beside = program_folder.parent_path() / INSTALL_DATADIR / folder;
    if (holds(beside, marker)) {
        return beside;
    }
    const fs::path tree = build_tree_data(program_folder);
    // The folder argument plays no part in a build tree: the marker must lie directly in its
    // data/.
    if (!tree.empty() && holds(tree, marker)) {
        return tree;
    }
    const fs::path configured = fs::path(INSTALL_FULL_DATADIR) / folder;
    if (holds(configured, marker)) {
        return configured;
    }
    return {};
}

fs::path find_installed_data(const fs::path& executable) {
    return find_data_folder(executable, "kovra", "KOVRA.d");
}

fs::path find_station_table(const fs::path& executable) {
    const fs::path folder = find_data_folder(executable, "world", "world.stn");
    return (folder.empty() ? fs::path(INSTALL_FULL_DATADIR) / "world" : folder) / "world.stn";
}

std::vector<std::filesystem::path> module_places(std::string_view module_file) {
    namespace fs = std::filesystem;
    std::vector<fs::path> places;
    std::error_code failed;
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    if (!failed && !self.empty()) {
        places.push_back(self.parent_path() / module_file);
        places.push_back(self.parent_path().parent_path() / "lib" / "kovra" / module_file);
    }
    places.push_back(fs::path(INSTALL_FULL_LIBDIR) / "kovra" / module_file);
    return places;
}
