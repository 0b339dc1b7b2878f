#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "forecast/driver/program.h"
#include "forecast/scheme_options/scheme_command_line.h"

namespace {

constexpr CommandLineOption DRIVER_OPTIONS[] = {
    {"--init", "DIR",
     "make DIR a working folder: copy the settings, hand-over file, geometry, fonts, map "
     "pictures and sample inputs of the installation into it (no file is ever replaced), then "
     "end; run KOVRA in DIR afterwards"},
    {"--export", "DIR",
     "write every field a map shows (the analysis, the 12, 24 and 36 h heights and vorticity, "
     "the four height changes) as CSV with grid indices, map positions, latitude and "
     "longitude, and the run log (hour, solver sweeps and smoothing of each time step) into "
     "DIR"},
    HELP_OPTION,
    VERSION_OPTION,
};

}  // namespace

void take_driver_options(std::vector<std::string>& args, DriverOptions& options) {
    take_scheme_options(args, options.scheme);
    for (const GivenOption& option : take_options(args, DRIVER_OPTIONS)) {
        if (option.name == HELP_OPTION.name) {
            options.help = true;
        } else if (option.name == VERSION_OPTION.name) {
            options.version = true;
        } else {
            (option.name == "--init" ? options.init_folder : options.export_folder) = option.value;
        }
    }
}

std::string driver_options_help() {
    return option_help_lines(DRIVER_OPTIONS) +
           "\n"
           "Forecast scheme (any choice other than classic is named on the analysis map and\n"
           "in the export's run_log.txt):\n" +
           scheme_options_help();
}
