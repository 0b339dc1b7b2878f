#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "forecast/driver/program.h"
#include "forecast/scheme_options/domain_option.h"
#include "forecast/scheme_options/scheme_command_line.h"

namespace {

// A year of four digits.
int year_value(const std::string& text) {
    const bool four_digits =
        text.size() == 4 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!four_digits || text[0] == '0') {
        throw UsageError(bad_value_message("--year", text, "a year of four digits, as 1995"));
    }
    return std::stoi(text);
}

constexpr CommandLineOption DRIVER_OPTIONS[] = {
    {"--init", "DIR",
     "make DIR a working folder: copy the settings, hand-over file, geometry, fonts, map "
     "pictures and sample inputs of the installation into it (no file is ever replaced), then "
     "end; run KOVRA in DIR afterwards"},
    {"--export", "DIR",
     "write every field a map shows (the analysis, the 12, 24 and 36 h heights and vorticity, "
     "the four height changes) as CSV with grid indices, map positions, latitude and "
     "longitude, and the run log (hour, solver sweeps and smoothing of each time step) into "
     "DIR, and the whole forecast as the CF netCDF file forecast.nc (with --year)"},
    {"--year", "YYYY",
     "the year of the input file's analysis (its name gives month, day and hour), for the "
     "times in the export's forecast.nc"},
    HELP_OPTION,
    VERSION_OPTION,
};

}  // namespace

void take_driver_options(std::vector<std::string>& args, DriverOptions& options) {
    take_domain_option(args, options.domain);
    refuse_scheme_options_beside(options.domain, args);
    take_scheme_options(args, options.scheme);
    for (const GivenOption& option : take_options(args, DRIVER_OPTIONS)) {
        if (option.name == HELP_OPTION.name) {
            options.help = true;
        } else if (option.name == VERSION_OPTION.name) {
            options.version = true;
        } else if (option.name == "--year") {
            options.year = year_value(option.value);
        } else {
            (option.name == "--init" ? options.init_folder : options.export_folder) = option.value;
        }
    }
}

std::string driver_options_help() {
    return option_help_lines(DRIVER_OPTIONS) +
           "\n"
           "Forecast domain (the hemisphere is named on the analysis map and in the export's\n"
           "run_log.txt):\n" +
           option_help_lines(std::span(&DOMAIN_OPTION, 1)) +
           "\n"
           "Forecast scheme of the regional domain (any choice other than classic is named on\n"
           "the analysis map and in the export's run_log.txt):\n" +
           scheme_options_help();
}
