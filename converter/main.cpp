// `process`: TEMP part A reports to 500-hPa records for Quorvix.
//
// The station table is the installation's world.stn (found as installed_data.h says: beside the
// program's installed place first) unless the environment variable WORLD_STN names another
// file. A console reader that goes away does not stop the run: the
// output file is still finished, and the status is that of the conversion.
//
// "--version" as the one argument shows the version instead of the usage screen that a single
// argument gives; in any other place it is a file name like any other.
#include "command_line/version_text.h"
#include "converter/process_run.h"
#include "installed_data/installed_data.h"
#include "safe_output/safe_output.h"

#include <cstdlib>

int main(int argc, char** argv) {
    guard_standard_streams();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::printf("%s\n", version_text("process").c_str());
        std::fflush(stdout);
        return 0;
    }
    const char* table = std::getenv("WORLD_STN");
    const std::string table_path =
        table != nullptr && *table != '\0'
            ? std::string(table)
            : find_station_table(running_program(argc > 0 ? argv[0] : nullptr)).string();
    const int status = run_process(arguments, table_path, stdout, stderr);
    std::fflush(stdout);
    return status;
}
