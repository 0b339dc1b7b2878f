#include "forecast/driver/program.h"

bool take_driver_options(std::vector<std::string>& args, DriverOptions& options,
                         std::string* error) {
    if (!take_scheme_options(args, options.scheme, error))
        return false;
    std::vector<std::string> rest;
    for (size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        static constexpr const char* FOLDER_OPTIONS[] = {"--init", "--export"};
        OptionWithValue option;
        if (!take_option_with_value(args, at, FOLDER_OPTIONS, option)) {
            rest.push_back(arg);
            continue;
        }
        const std::string& name = option.name;
        if (!option.has_value || option.value.empty()) {
            if (error != nullptr) {
                *error = name + " needs a folder (" + name + " DIR)";
            }
            return false;
        }
        (name == "--init" ? options.init_folder : options.export_folder) = option.value;
    }
    args = rest;
    return true;
}

std::string driver_options_help() {
    return std::string(
               "  --init DIR             make DIR a working folder: copy the settings, hand-over\n"
               "                         file, geometry, fonts, map pictures and sample inputs\n"
               "                         of the installation into it (no file is ever replaced),\n"
               "                         then end; run KOVRA in DIR afterwards\n"
               "  --export DIR           write every field a map shows (the analysis, the 12, 24\n"
               "                         and 36 h heights and vorticity, the four height changes)\n"
               "                         as CSV with grid indices, map positions, latitude and\n"
               "                         longitude, and the run log (hour, solver sweeps and\n"
               "                         smoothing of each time step) into DIR\n") +
           "  --help                 show this text and end\n"
           "\n"
           "Forecast scheme (any choice other than classic is named on the analysis map and\n"
           "in the export's run_log.txt):\n" +
           scheme_options_help();
}
