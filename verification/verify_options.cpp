#include "verification/verify_options.h"

#include <algorithm>
#include <cctype>

#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "forecast/scheme_options/scheme_command_line.h"
#include "verification/valid_time.h"

namespace {

const char* const VERIFY_USAGE =
    "usage: VERIFY [--settings KOVRA.d] [--geometry BARODATA.D] [--out DIR] [--year YYYY]\n"
    "              [--leave-out MMDDHHZ]... [--mask FILE]... [--no-maps] INITIAL.50R "
    "LATER.50R...\n"
    "       VERIFY [same options] --series FOLDER\n"
    "Runs the forecast from INITIAL and scores its 12-, 24- and 36-hour maps, and persistence,\n"
    "against the analyses valid then (times from the MMDDHHZ file names); --series pairs every\n"
    "analysis of FOLDER with those 12, 24 and 36 hours later. Writes scores.csv, skill.png and\n"
    "MMDDHHZ/error_HHh.png into DIR (default: the current folder).\n"
    "\n";

constexpr CommandLineOption VERIFY_OPTIONS[] = {
    {"--settings", "KOVRA.d",
     "the run settings (default: KOVRA.d of the current folder, else the installed one)"},
    {"--geometry", "BARODATA.D", "the grid size (default: found as KOVRA.d is)"},
    {"--out", "DIR", "the folder the results are written into, made when missing"},
    {"--year", "YYYY", "the year of the first analysis (it decides whether February has 29 days)"},
    {"--leave-out", "MMDDHHZ",
     "pairs that start from or verify at this time are scored but left out of the means; may be "
     "given more than once"},
    {"--mask", "FILE",
     "grid points left out of every score, listed as in a record of filled points (MMDDHHZ.filled, "
     "read by itself beside each analysis); may be given more than once"},
    {"--series", "FOLDER", "every analysis of FOLDER as an initial time"},
    {"--no-maps", "", "no error maps and no skill chart: only scores.csv"},
    DOMAIN_OPTION,
    HELP_OPTION,
    VERSION_OPTION,
};

bool whole_number(const std::string& text) {
    if (text.empty() || text.size() > 4)
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// The options of the table into options; throws UsageError for a value it cannot use.
void apply_verify_option(const GivenOption& option, VerifyOptions& options) {
    const std::string& name = option.name;
    const std::string& value = option.value;
    if (name == HELP_OPTION.name) {
        options.help = true;
    } else if (name == VERSION_OPTION.name) {
        options.version = true;
    } else if (name == "--settings") {
        options.settings_file = value;
    } else if (name == "--geometry") {
        options.geometry_file = value;
    } else if (name == "--out") {
        options.out_folder = value;
    } else if (name == "--mask") {
        options.masks.push_back(value);
    } else if (name == "--series") {
        options.series_folder = value;
    } else if (name == "--no-maps") {
        options.maps = false;
    } else if (name == DOMAIN_OPTION.name) {
        // taken before the table is read (take_domain_option)
    } else if (name == "--year") {
        if (!whole_number(value) || std::stoi(value) < 1800)
            throw UsageError(
                bad_value_message(name, value, "the year as four digits, for example 1996"));
        options.year = std::stoi(value);
    } else if (name == "--leave-out") {
        const std::optional<ValidTime> t = valid_time_from_name(value);
        if (!t || value.size() != 7)
            throw UsageError(
                bad_value_message(name, value, "a valid time MMDDHHZ, for example 011412Z"));
        options.leave_out.push_back(valid_time_text(*t));
    }
}

constexpr CommandLineOption SCHEME_LIST_OPTION[] = {{"--scheme", "LIST", ""}};

// The first ingredient option of args (before a "--"), or an empty text.
std::string first_ingredient_option(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        const std::string name = arg.substr(0, arg.find('='));
        for (const SchemeOption& option : scheme_options()) {
            if (name == "--" + std::string(option.name))
                return name;
        }
    }
    return {};
}

// Takes --scheme out of args and sets options.schemes: one preset, with the ingredient options
// over it, or a comma-separated list of presets and no ingredient option. Throws UsageError.
void take_schemes(std::vector<std::string>& args, VerifyOptions& options) {
    const std::vector<GivenOption> given = take_options(args, SCHEME_LIST_OPTION);
    const std::string list = given.empty() ? std::string("classic") : given.back().value;
    std::vector<std::string> names;
    for (size_t start = 0;;) {
        const size_t comma = list.find(',', start);
        names.push_back(list.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    options.schemes.clear();
    for (const std::string& name : names) {
        if (name != "classic" && name != "modern") {
            throw UsageError(bad_value_message(
                "--scheme", list, "classic or modern, or both as a list: classic,modern"));
        }
        if (std::count(names.begin(), names.end(), name) > 1) {
            throw UsageError(bad_value_message("--scheme", list, "each scheme once"));
        }
        options.schemes.push_back(name == "classic" ? classic_scheme() : modern_scheme());
    }
    if (names.size() > 1) {
        if (const std::string ingredient = first_ingredient_option(args); !ingredient.empty()) {
            throw UsageError(ingredient + ": changes one scheme only; with --scheme " + list +
                             " give no ingredient option (run each scheme by itself)");
        }
    }
    take_scheme_options(args, options.schemes.front());
}

}  // namespace

std::string verify_help() {
    return VERIFY_USAGE + option_help_lines(VERIFY_OPTIONS) +
           "\nThe forecast scheme, as in KOVRA:\n" + scheme_options_help() +
           "--scheme also takes a list, --scheme classic,modern: each scheme is run over the same\n"
           "pairs and scored, and the skill chart draws them side by side; the ingredient\n"
           "options then cannot be given. The error maps are those of the first scheme.\n"
           "--domain hemisphere scores the hemispheric model instead, started from each initial\n"
           "analysis's companion MMDDHHZ.hemisphere.nc; no scheme option is taken beside it.\n";
}

std::string parse_verify_options(const std::vector<std::string>& given, VerifyOptions& options) {
    std::vector<std::string> args = given;
    try {
        take_domain_option(args, options.domain);
        refuse_scheme_options_beside(options.domain, args);
        take_schemes(args, options);
        const ParsedCommandLine parsed = parse_command_line(args, VERIFY_OPTIONS, "VERIFY");
        for (const GivenOption& option : parsed.options) apply_verify_option(option, options);
        options.files = parsed.operands;
    } catch (const UsageError& refused) {
        return refused.what();
    }
    if (options.help || options.version)
        return {};
    if (!options.series_folder.empty()) {
        if (!options.files.empty()) {
            return options.files.front() +
                   ": --series takes the analyses of its folder; name no "
                   "files beside it";
        }
        return {};
    }
    if (options.files.empty()) {
        return "no analyses named: give INITIAL.50R and the LATER.50R files, or --series FOLDER";
    }
    if (options.files.size() < 2) {
        return options.files.front() +
               ": no later analysis named to score the forecast against (LATER.50R...)";
    }
    return {};
}
