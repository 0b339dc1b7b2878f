// File names as the program gives them, matched without regard to letter case against the
// names in the run's current directory, and the name patterns of the catalogue.
//
// When several names on disk differ only in case, the one spelled exactly as given wins, else
// the first in byte order. A pattern holds "*" (any run of characters) and "?" (any one
// character); names beginning with "." are left out of catalogues, as a shell leaves them out.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "forecast/services/files.h"

static bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

static std::string joined(const FileTable& fs, std::string_view name) {
    if (fs.directory.empty() || fs.directory == ".")
        return std::string(name);
    std::string path = fs.directory;
    if (path.back() != '/')
        path += '/';
    return path + std::string(name);
}

static std::vector<std::string> directory_names(const FileTable& fs) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(fs.directory.empty() ? "." : fs.directory, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string resolve_file_name(const FileTable& fs, std::string_view name) {
    if (name.find('/') != std::string_view::npos || name.empty())
        return std::string(name);
    std::string found;
    for (const std::string& candidate : directory_names(fs)) {
        if (candidate == name)
            return joined(fs, candidate);
        if (found.empty() && same_ignoring_case(candidate, name))
            found = candidate;
    }
    return joined(fs, found.empty() ? name : std::string_view(found));
}

static bool pattern_matches(std::string_view pattern, std::string_view name) {
    // Iterative wildcard match with one backtracking point per "*".
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                             std::tolower(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> matching_files(const FileTable& fs, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code error;
    for (const std::string& name : directory_names(fs)) {
        if (name.empty() || name[0] == '.')
            continue;
        if (!std::filesystem::is_regular_file(joined(fs, name), error))
            continue;
        if (pattern_matches(pattern, name))
            names.push_back(name);
    }
    return names;
}
