// ANALYZE: from the 500 hPa records of the converter to the forecast program's input file.
//
// The run: read the records file (and the one of 12 hours earlier, when given), keep the last
// report of each station, place the stations on the model grid, leave out what quality
// control finds wrong, analyse the heights in two passes, and write the input file with the
// Coriolis parameter and map factor of the grid's projection. The 12-hour height change is the
// difference of the two analyses where both rest on stations when the earlier file is given,
// else missing everywhere; no balance approximation is made, so its block is missing too.
// Every refusal is one line on standard error and a non-zero status; a value that is not a
// finite number is never written; the output file appears only when it is complete (a link is
// followed to the file it names, an output that is a folder, FIFO or device is refused, and no
// temporary file is left behind).
#include "analysis/analysis_run.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "analysis/analysis_error.h"
#include "analysis/barnes_analysis.h"
#include "analysis/data_coverage.h"
#include "analysis/finite_input.h"
#include "analysis/quality_control.h"
#include "analysis/upper_air_records.h"
#include "analysis/zonal_background.h"
#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "command_line/version_text.h"
#include "model_grid/grid_projection.h"
#include "model_grid/input_file.h"

namespace {

constexpr int MIN_STATIONS = 5;  // fewer used stations than this cannot carry an analysis
constexpr int EXIT_BAD_INPUT = 2;

const char* const USAGE =
    "Usage: ANALYZE [--earlier RECORDS_12H_BEFORE] [--c C] [--gain G] RECORDS OUTPUT.50R\n";

constexpr CommandLineOption ANALYZE_OPTIONS[] = {
    {"--earlier", "RECORDS_12H_BEFORE",
     "records of 12 hours before: gives the 12-hour height change"},
    {"--c", "C", "first-pass weight parameter, grid lengths squared, 1..99 (default 5)"},
    {"--gain", "G", "second-pass gain, 0.1..0.9 in steps of 0.1 (default 0.3)"},
    HELP_OPTION,
    VERSION_OPTION,
};

std::string usage_text() {
    return USAGE + help_entry("RECORDS", "500 hPa records as the converter 'process' writes them") +
           help_entry("OUTPUT.50R",
                      "the forecast program's input file to write (MMDDHHZ.50R names the date)") +
           option_help_lines(ANALYZE_OPTIONS);
}

struct Options {
    std::string records;
    std::string earlier;
    std::string output;
    AnalysisParameters parameters;
    bool help = false;
    bool version = false;
};

// Throws UsageError for a command line that cannot be used.
Options parse_options(const std::vector<std::string>& args) {
    Options options;
    const ParsedCommandLine parsed = parse_command_line(args, ANALYZE_OPTIONS, "ANALYZE");
    for (const GivenOption& option : parsed.options) {
        const std::string& text = option.value;
        if (option.name == "--earlier") {
            options.earlier = text;
        } else if (option.name == "--c") {
            char* end = nullptr;
            long c = std::strtol(text.c_str(), &end, 10);
            if (*end != '\0' || c < 1 || c > 99) {
                throw UsageError(bad_value_message("--c", text, "a whole number from 1 to 99"));
            }
            options.parameters.c = static_cast<int>(c);
        } else if (option.name == "--gain") {
            char* end = nullptr;
            double gain = std::strtod(text.c_str(), &end);
            double tenths = std::round(gain * 10);
            if (*end != '\0' || !std::isfinite(gain) || tenths < 1 || tenths > 9 ||
                std::fabs(gain * 10 - tenths) > 1e-9) {
                throw UsageError(bad_value_message("--gain", text, "one of 0.1, 0.2, .. 0.9"));
            }
            options.parameters.gain = tenths / 10;
        } else if (option.name == HELP_OPTION.name) {
            options.help = true;
        } else if (option.name == VERSION_OPTION.name) {
            options.version = true;
        }
    }
    if (options.help || options.version)
        return options;
    const std::vector<std::string>& files = parsed.operands;
    if (files.size() != 2) {
        throw UsageError(files.size() < 2 ? "name the records file and the output file"
                                          : "too many file names: " + files[2]);
    }
    options.records = files[0];
    options.output = files[1];
    return options;
}

// True when both names lead to the same existing file (through links or other paths too).
bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void to_grid(double latitude, double longitude_west, double& i, double& j) {
    grid_projection::GridPoint g = grid_projection::latlon_to_grid({latitude, -longitude_west});
    i = g.i;
    j = g.j;
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One records file analysed, with where its stations reach.
struct FileAnalysis {
    GridValues heights;
    DataCoverage coverage;
};

std::string percent(int part, int whole) {
    return fixed(100.0 * part / whole, 0) + " %";
}

// Reads, checks and analyses one records file; writes its console lines, and adds a warning
// when much of the grid lies in a data void.
FileAnalysis analyse_file(const std::string& path, const AnalysisParameters& parameters,
                          std::ostream& out, std::vector<std::string>& warnings) {
    RecordsFile file = read_upper_air_records(path);
    std::vector<StationReport> stations = last_report_per_station(file.reports);
    QualityResult checked = quality_control(stations, MAX_GRID_COLUMNS, MAX_GRID_ROWS, to_grid,
                                            parameters, QualityLimits{});
    out << " Records " << path << ": " << file.reports.size() << " reports of " << stations.size()
        << " stations\n";
    out << "   used " << checked.used.size() << ", rejected " << checked.rejected.size()
        << ", outside the grid " << checked.outside.size() << "\n";
    for (const Rejection& rejection : checked.rejected) {
        out << "   left out " << rejection.report.station << " (line "
            << rejection.report.line_number << "): " << rejection.reason << "\n";
    }
    if (checked.judged_wider > 0 || checked.unjudged > 0) {
        out << "   isolated stations judged against a wider neighbourhood " << checked.judged_wider
            << ", with no station near enough to judge them " << checked.unjudged << "\n";
    }
    if (checked.used.empty()) {
        throw AnalysisError(path + ": no usable station on the grid");
    }
    if (static_cast<int>(checked.used.size()) < MIN_STATIONS) {
        throw AnalysisError(path + ": only " + std::to_string(checked.used.size()) +
                            " usable stations on the grid; the analysis needs at least " +
                            std::to_string(MIN_STATIONS));
    }
    const std::vector<Observation> observations = observations_of(checked.used);
    std::vector<double> station_latitudes;
    for (const PlacedReport& placed : checked.used) {
        station_latitudes.push_back(placed.report.latitude);
    }
    const Background background =
        model_grid_background(observations, station_latitudes, parameters);
    FileAnalysis analysis;
    analysis.heights = barnes_analysis(observations, checked.used_sums, background, parameters);
    analysis.coverage =
        data_coverage(observations, MAX_GRID_COLUMNS, MAX_GRID_ROWS, first_pass_reach(parameters));

    const DataCoverage& coverage = analysis.coverage;
    const int void_points = coverage.points() - coverage.points_near;
    const std::string reach_km =
        fixed(coverage.reach * grid_projection::GRID_SPACING_KM, 0) + " km";
    out << "   grid points within " << reach_km << " of a used station " << coverage.points_near
        << " of " << coverage.points() << "; farther, a data void relaxed towards the stations' "
        << "mean at its latitude, " << void_points << "\n";
    if (void_points > VOID_WARNING_SHARE * coverage.points()) {
        warnings.push_back("ANALYZE: warning: " + path + ": " +
                           percent(void_points, coverage.points()) +
                           " of the grid lies farther than " + reach_km +
                           " from any used station; the analysis there is the stations' mean "
                           "height at its latitude, not data");
    }
    return analysis;
}

float packed_parameters(const AnalysisParameters& parameters) {
    return static_cast<float>(parameters.c + parameters.gain);
}

void run(const Options& options, std::ostream& out, std::ostream& err) {
    for (const std::string* input : {&options.records, &options.earlier}) {
        if (!input->empty() && same_file(*input, options.output)) {
            throw AnalysisError(options.output + ": the output file is the input file " + *input +
                                "; name another output file");
        }
    }
    out << " 500 hPa objective analysis: two passes of successive corrections\n";
    out << " Analysis parameters: C = " << options.parameters.c
        << " grid lengths squared, gain = " << fixed(options.parameters.gain, 1) << "\n";

    // Warnings go to standard error once the file is written, so that a refusal stays the one
    // line there.
    std::vector<std::string> warnings;
    FileAnalysis now = analyse_file(options.records, options.parameters, out, warnings);
    std::optional<FileAnalysis> earlier;
    if (!options.earlier.empty()) {
        earlier = analyse_file(options.earlier, options.parameters, out, warnings);
    }

    // The 12-hour change only where both analyses rest on stations: elsewhere it would be the
    // difference of two networks' means, or of one analysis and another's extrapolation.
    int change_points = 0;
    ModelInput input = projection_input();
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            input.height_analysis(i, j) = static_cast<float>(now.heights.at(i, j));
            if (earlier && now.coverage.covered(i, j) && earlier->coverage.covered(i, j)) {
                input.initial_height_change(i, j) =
                    static_cast<float>(now.heights.at(i, j) - earlier->heights.at(i, j));
                ++change_points;
            }
        }
    }
    input.analysis_parameters = packed_parameters(options.parameters);
    if (std::optional<std::string> where = first_non_finite(input)) {
        throw AnalysisError(options.output + ": not written: the " + *where +
                            " is not a finite number");
    }
    try {
        write_input_file(options.output, input);
    } catch (const InputFileError& error) {
        throw AnalysisError(error.what());
    }

    double low = now.heights.values[0], high = now.heights.values[0];
    for (double h : now.heights.values) {
        low = std::min(low, h);
        high = std::max(high, h);
    }
    out << " Heights " << fixed(low, 0) << " .. " << fixed(high, 0) << " m; 12-hour change ";
    if (earlier) {
        out << "from " << options.earlier << " at " << change_points << " of "
            << MAX_GRID_COLUMNS * MAX_GRID_ROWS
            << " grid points, where both analyses have a station within reach (-99 elsewhere)\n";
    } else {
        out << "missing (no earlier records)\n";
    }
    out << " Wrote " << options.output << ": 161 records of 100 bytes, parameters packed as "
        << fixed(input.analysis_parameters, 1) << "\n";
    out.flush();
    for (const std::string& warning : warnings) {
        err << warning << "\n";
    }
}

}  // namespace

Background model_grid_background(const std::vector<Observation>& observations,
                                 const std::vector<double>& station_latitudes,
                                 const AnalysisParameters& parameters) {
    GridValues grid_latitudes{MAX_GRID_COLUMNS, MAX_GRID_ROWS, {}};
    for (int j = 1; j <= grid_latitudes.rows; ++j) {
        for (int i = 1; i <= grid_latitudes.columns; ++i) {
            grid_latitudes.values.push_back(
                grid_projection::grid_to_latlon({double(i), double(j)}).lat_deg);
        }
    }
    return zonal_background(observations, station_latitudes, grid_latitudes,
                            latitude_band_deg(parameters, grid_projection::GRID_SPACING_KM,
                                              grid_projection::EARTH_RADIUS_KM));
}

int run_analyze(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << usage_text();
        return EXIT_BAD_INPUT;
    }
    try {
        const Options options = parse_options(args);
        if (options.help) {
            out << usage_text();
        } else if (options.version) {
            out << version_text("ANALYZE") << "\n";
        } else {
            run(options, out, err);
        }
        return 0;
    } catch (const UsageError& error) {
        err << "ANALYZE: " << error.what() << "\n";
        return EXIT_BAD_INPUT;
    } catch (const AnalysisError& error) {
        out.flush();
        err << "ANALYZE: " << error.what() << "\n";
        return EXIT_BAD_INPUT;
    } catch (const InputFileError& error) {
        out.flush();
        err << "ANALYZE: " << error.what() << "\n";
        return EXIT_BAD_INPUT;
    }
}
