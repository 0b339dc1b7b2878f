// `process`: TEMP part A reports to 500-hPa records for Quorvix.
//
// The station table is the installation's world.stn unless the environment variable
// WORLD_STN names another file. A console reader that goes away does not stop the run: the
// output file is still finished, and the status is that of the conversion.
#include "converter/process_run.h"
#include "safe_output/safe_output.h"

#include <cstdlib>

int main(int argc, char** argv) {
    guard_standard_streams();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const char* table = std::getenv("WORLD_STN");
    const std::string table_path = table != nullptr && *table != '\0' ? table : WORLD_STN_INSTALLED;
    const int status = run_process(arguments, table_path, stdout, stderr);
    std::fflush(stdout);
    return status;
}
