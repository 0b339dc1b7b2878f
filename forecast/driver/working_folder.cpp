#include "forecast/driver/working_folder.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "forecast/services/service_error.h"

namespace fs = std::filesystem;

namespace {

const char* const WORKING_FILE_NAMES[] = {"KOVRA.d",  "file2",   "BARODATA.D", "letter.d", "num.d",
                                          "map4.vga", "map.CGA", "map.EGA",    "map.vga"};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool is_working_file_name(const std::string& name) {
    const std::string key = lower(name);
    for (const char* working : WORKING_FILE_NAMES) {
        if (key == lower(working)) {
            return true;
        }
    }
    return key.size() > 4 && key.compare(key.size() - 4, 4, ".50r") == 0;
}

std::vector<fs::path> working_files(const fs::path& data) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(data, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && is_working_file_name(name)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> make_working_folder(const fs::path& data, const fs::path& folder) {
    const std::vector<fs::path> files = working_files(data);
    if (files.empty()) {
        throw ServiceError("--init: no KOVRA data files in " + data.string());
    }
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
        throw ServiceError("--init: " + folder.string() + " exists and is not a folder");
    }
    std::set<std::string> present;
    if (fs::is_directory(folder, error)) {
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            present.insert(lower(entry.path().filename().string()));
        }
    }
    for (const fs::path& file : files) {
        if (present.count(lower(file.filename().string())) > 0) {
            throw ServiceError("--init: " + (folder / file.filename()).string() +
                               " already exists; nothing was copied");
        }
    }
    fs::create_directories(folder, error);
    if (error) {
        throw ServiceError("--init: cannot make the folder " + folder.string() + ": " +
                           error.message());
    }
    std::vector<std::string> copied;
    for (const fs::path& file : files) {
        fs::copy_file(file, folder / file.filename(), fs::copy_options::none, error);
        if (error) {
            throw ServiceError("--init: cannot copy " + file.filename().string() + " into " +
                               folder.string() + ": " + error.message());
        }
        copied.push_back(file.filename().string());
    }
    return copied;
}
