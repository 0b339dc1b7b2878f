// The program KOVRA: its command line and the five stages of a run.
#pragma once

#include <string>
#include <vector>

#include "forecast/model/forecast_scheme.h"
#include "forecast/scheme_options/domain_option.h"
#include "forecast/services/virtual_pc.h"

// The driver's own options; the front ends take theirs from the same command line.
struct DriverOptions {
    bool help = false;
    bool version = false;       // --version: show the version and end
    std::string init_folder;    // --init DIR: make a working folder and end
    std::string export_folder;  // --export DIR: write the displayed fields and the run log
    int year = 0;               // --year YYYY: the analysis's year, for forecast.nc; 0 unknown
    ForecastScheme scheme{};    // --scheme and the ingredient options (forecast_scheme.h)
    ForecastDomain domain = ForecastDomain::regional;  // --domain
};

// Takes --help, --version, --init DIR, --export DIR, --year YYYY, --domain and the scheme options
// out of args (in any place before a "--"; also as --init=DIR). A bad option is a UsageError
// naming it; so is a scheme option beside --domain hemisphere.
void take_driver_options(std::vector<std::string>& args, DriverOptions& options);

// The help lines of the driver's options.
std::string driver_options_help();

// One run on pc, whose front end is installed and whose files.directory is the working
// folder: start-up, the catalogue, the loading, the forecast and the height-change maps.
// Returns the exit status: that of the program's end (0 for an ordinary end, non-zero for the
// orderly stops of the model), 1 after a service error, whose line is shown on the screen and
// written on standard error. The export, when asked, is written whatever the end.
int run_kovra(VirtualPc& pc, const DriverOptions& options);

// The whole program: options, --help, --init, the front end, the run.
int kovra_main(int argc, char** argv);
