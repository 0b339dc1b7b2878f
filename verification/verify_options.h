// The command line of VERIFY.
//
//   VERIFY [--settings KOVRA.d] [--geometry BARODATA.D] [--out DIR] [--year YYYY]
//          [--leave-out MMDDHHZ]... [--mask FILE]... [--no-maps] INITIAL.50R LATER.50R...
//   VERIFY [--settings ...] [--out DIR] --series FOLDER
// and the forecast scheme's options, the same as KOVRA's (--scheme classic|modern, ...);
// --help and --version. --scheme also takes a comma-separated list of presets
// (--scheme classic,modern): each is run over the same pairs, and then no ingredient option
// may be given, since it would be unclear which scheme it changes. --domain regional|hemisphere
// as KOVRA's; beside the hemisphere no scheme option may be given.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forecast/model/forecast_scheme.h"
#include "forecast/scheme_options/domain_option.h"

struct VerifyOptions {
    std::string settings_file;  // empty: "KOVRA.d" of the current folder, else the installed one
    std::string geometry_file;  // empty: "BARODATA.D" found the same way
    std::string out_folder = ".";
    std::optional<int> year;             // of the first analysis (see valid_time.h)
    std::vector<std::string> leave_out;  // "MMDDHHZ": pairs from or at it stay out of the means
    std::vector<std::string> masks;      // --mask: records of points left out of every score
    std::string series_folder;           // --series: every analysis of the folder
    std::vector<std::string> files;      // INITIAL, then the LATER analyses
    bool maps = true;                    // error maps and the skill chart
    bool help = false;
    bool version = false;
    // The forecast's schemes, in the order named (classic unless told); never empty.
    std::vector<ForecastScheme> schemes{classic_scheme()};
    // --domain: with the hemisphere every forecast is the hemispheric model's, from the initial
    // analysis's companion, and no scheme option may be given.
    ForecastDomain domain = ForecastDomain::regional;
};

// The text of VERIFY --help: the usage, the options, the scheme options.
std::string verify_help();

// Fills options from args (without the program name). Returns an empty text, or one line
// naming the argument and what is wrong.
std::string parse_verify_options(const std::vector<std::string>& args, VerifyOptions& options);
