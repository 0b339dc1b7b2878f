#include "verification/verify_options.h"

#include <cctype>

#include "verification/valid_time.h"

const char* const VERIFY_USAGE =
    "usage: VERIFY [--settings KOVRA.d] [--geometry BARODATA.D] [--out DIR] [--year YYYY]\n"
    "              [--leave-out MMDDHHZ]... [--no-maps] INITIAL.50R LATER.50R...\n"
    "       VERIFY [same options] --series FOLDER\n"
    "Runs the forecast from INITIAL and scores its 12-, 24- and 36-hour maps, and persistence,\n"
    "against the analyses valid then (times from the MMDDHHZ file names); --series pairs every\n"
    "analysis of FOLDER with those 12, 24 and 36 hours later. Writes scores.csv, skill.png and\n"
    "MMDDHHZ/error_HHh.png into DIR (default: the current folder).\n"
    "\n"
    "The forecast scheme, as in KOVRA:\n";

namespace {

bool whole_number(const std::string& text) {
    if (text.empty() || text.size() > 4)
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}  // namespace

std::string parse_verify_options(const std::vector<std::string>& given, VerifyOptions& options) {
    std::vector<std::string> args = given;
    std::string scheme_error;
    if (!take_scheme_options(args, options.scheme, &scheme_error))
        return scheme_error;
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        const auto value = [&](std::string& into) -> std::string {
            if (k + 1 >= args.size() || args[k + 1].empty()) {
                return arg + ": needs a value";
            }
            into = args[++k];
            return {};
        };
        std::string error;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--settings") {
            error = value(options.settings_file);
        } else if (arg == "--geometry") {
            error = value(options.geometry_file);
        } else if (arg == "--out") {
            error = value(options.out_folder);
        } else if (arg == "--series") {
            error = value(options.series_folder);
        } else if (arg == "--no-maps") {
            options.maps = false;
        } else if (arg == "--year") {
            std::string year;
            error = value(year);
            if (error.empty()) {
                if (!whole_number(year) || std::stoi(year) < 1800) {
                    return "--year " + year + ": give the year as four digits, for example 1996";
                }
                options.year = std::stoi(year);
            }
        } else if (arg == "--leave-out") {
            std::string time;
            error = value(time);
            if (error.empty()) {
                const std::optional<ValidTime> t = valid_time_from_name(time);
                if (!t || time.size() != 7) {
                    return "--leave-out " + time +
                           ": give a valid time MMDDHHZ, for example 011412Z";
                }
                options.leave_out.push_back(valid_time_text(*t));
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg.rfind("--", 0) == 0) {
            return arg + ": not an option of VERIFY (see VERIFY --help)";
        } else {
            options.files.push_back(arg);
        }
        if (!error.empty())
            return error;
    }
    if (options.help)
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
