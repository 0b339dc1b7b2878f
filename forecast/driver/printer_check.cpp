#include "forecast/driver/printer_check.h"

#include <filesystem>
#include <system_error>

#include "forecast/driver/working_folder.h"

namespace fs = std::filesystem;

void refuse_working_file_as_printer(const Printer& printer, const FileTable& files) {
    if (printer.target == Printer::Target::command) {
        return;
    }
    const fs::path destination = resolve_file_name(files, printer.destination);
    std::error_code error;
    // The name given, the name on disk and, through links, the file it leads to.
    std::string own = is_working_file_name(fs::path(printer.destination).filename().string())
                          ? fs::path(printer.destination).filename().string()
                          : "";
    for (const fs::path& name : {destination, fs::weakly_canonical(destination, error)}) {
        if (own.empty() && is_working_file_name(name.filename().string())) {
            own = name.filename().string();
        }
    }
    // A hard link or a link under another name to one of the folder's own files.
    if (own.empty() && fs::exists(destination, error)) {
        for (const auto& entry : fs::directory_iterator(files.directory, error)) {
            const std::string name = entry.path().filename().string();
            if (is_working_file_name(name) && fs::equivalent(entry.path(), destination, error)) {
                own = name;
                break;
            }
        }
    }
    if (!own.empty()) {
        throw ServiceError("open_printer: " + printer.destination + ": that is " + own +
                           ", a file KOVRA reads, not a printer or spool file");
    }
}
