// A run reads and checks everything before the first forecast: the settings, the geometry,
// every analysis (a missing, short or foreign one refuses the whole run, naming it), the pairs
// and the output folder. Then each initial time with a pair is forecast once and its maps
// scored; the files are written last, each under a temporary name renamed into place.
#include "verification/verify_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <system_error>

#include "command_line/version_text.h"
#include "forecast/data_files/map_geometry_file.h"
#include "forecast/data_files/run_settings_file.h"
#include "forecast/hemisphere_display/companion_check.h"
#include "forecast/services/files.h"
#include "hemisphere_file/hemisphere_file.h"
#include "installed_data/installed_data.h"
#include "model_grid/filled_points.h"
#include "safe_output/safe_output.h"
#include "verification/error_maps.h"
#include "verification/forecast_case.h"
#include "verification/progress_line.h"
#include "verification/score_report.h"
#include "verification/skill_chart.h"
#include "verification/verify_error.h"
#include "verification/verify_options.h"

namespace fs = std::filesystem;

namespace {

constexpr long HALF_YEAR_HOURS = 183 * 24;

// A data file named on the command line, else the one of the current folder (any letter
// case), else the installed one.
std::string data_file(const std::string& named, const char* default_name,
                      const fs::path& installed) {
    if (!named.empty())
        return named;
    std::error_code error;
    FileTable here;
    const std::string local = resolve_file_name(here, default_name);
    if (fs::is_regular_file(local, error))
        return local;
    if (!installed.empty()) {
        FileTable there;
        there.directory = installed.string();
        const std::string found = resolve_file_name(there, default_name);
        if (fs::is_regular_file(found, error))
            return found;
    }
    throw VerifyError(std::string(default_name) +
                      ": not in the current folder and no installed one found (name one with " +
                      (std::string(default_name) == "KOVRA.d" ? "--settings" : "--geometry") + ")");
}

RunSettings read_settings(const std::string& path) {
    FileTable files;
    RunSettings settings;
    try {
        const int file = open_text_input(files, path);
        settings = read_run_settings(files, file);
        close_all_files(files);
    } catch (const ServiceError& e) {
        close_all_files(files);
        throw VerifyError(e.what());
    }
    if (const auto refusal = check_model_settings(settings))
        throw VerifyError(path + ": " + *refusal);
    return settings;
}

MapGeometry read_geometry(const std::string& path) {
    FileTable files;
    try {
        return read_map_geometry(files, path);
    } catch (const ServiceError& e) {
        close_all_files(files);
        const std::string text = e.what();
        // The geometry reader names the file by its usual name.
        const std::string usual = std::string(MAP_GEOMETRY_FILE) + ": ";
        if (text.rfind(usual, 0) == 0 && fs::path(path).filename() != MAP_GEOMETRY_FILE) {
            throw VerifyError(path + ": " + text.substr(usual.size()));
        }
        throw VerifyError(text);
    }
}

std::vector<std::string> series_files(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw VerifyError(folder + ": not a folder of analyses (--series FOLDER)");
    }
    FileTable files;
    files.directory = folder;
    std::vector<std::string> paths;
    for (const std::string& name : matching_files(files, "*.50R")) {
        paths.push_back((fs::path(folder) / name).string());
    }
    if (paths.empty())
        throw VerifyError(folder + ": holds no *.50R analyses");
    return paths;
}

void check_out_folder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        throw VerifyError(folder + ": cannot make the output folder: " +
                          (error ? error.message() : "a file of that name is in the way"));
    }
    // A fresh file of its own, so no file or link of the folder is ever opened for the test.
    std::string probe = (fs::path(folder) / ".verify-write-test-XXXXXX").string();
    const int file = mkstemp(probe.data());
    if (file < 0) {
        throw VerifyError(folder + ": cannot write into the output folder");
    }
    close(file);
    fs::remove(probe, error);
}

void write_file(const fs::path& path, const std::string& text) {
    try {
        write_whole_file(path.string(), text);
    } catch (const OutputFileError& e) {
        throw VerifyError(path.string() + ": " + e.operation + ": " + e.cause);
    }
}

// The analyses, in time order, placed on one time line.
std::vector<AnalysisFile> read_analyses(const VerifyOptions& options,
                                        const std::vector<std::string>& paths) {
    std::vector<AnalysisFile> analyses;
    for (const std::string& path : paths) analyses.push_back(read_analysis_file(path));
    std::vector<ValidTime> times;
    for (const AnalysisFile& a : analyses) times.push_back(a.time);
    std::vector<long> hours;
    const int start = options.series_folder.empty() ? 0 : -1;
    const std::string refusal = place_on_time_line(times, start, options.year, hours);
    if (!refusal.empty())
        throw VerifyError(refusal);
    for (size_t k = 0; k < analyses.size(); ++k) analyses[k].hour = hours[k];
    std::stable_sort(analyses.begin(), analyses.end(),
                     [](const AnalysisFile& a, const AnalysisFile& b) { return a.hour < b.hour; });
    for (size_t k = 1; k < analyses.size(); ++k) {
        if (analyses[k].hour == analyses[k - 1].hour) {
            throw VerifyError(analyses[k].path + ": valid at the same time as " +
                              analyses[k - 1].path);
        }
    }
    return analyses;
}

// The points left out of every score: those the analyses' records say were filled, and those
// of the --mask files.
GridPoints points_left_out(const VerifyOptions& options,
                           const std::vector<AnalysisFile>& analyses) {
    std::vector<std::string> records = options.masks;
    for (const AnalysisFile& a : analyses) {
        const std::string record = filled_points_path(a.path);
        std::error_code error;
        if (fs::exists(record, error))
            records.push_back(record);
    }
    GridPoints points;
    for (const std::string& record : records) {
        try {
            add_points(points, read_filled_points(record));
        } catch (const InputFileError& e) {
            throw VerifyError(e.what());
        }
    }
    return points;
}

std::vector<PairScores> find_pairs(const VerifyOptions& options,
                                   const std::vector<AnalysisFile>& analyses,
                                   size_t initial_index) {
    std::map<long, size_t> by_hour;
    for (size_t k = 0; k < analyses.size(); ++k) by_hour[analyses[k].hour] = k;
    const auto left_out = [&](const AnalysisFile& a) {
        return std::find(options.leave_out.begin(), options.leave_out.end(), a.name) !=
               options.leave_out.end();
    };
    std::vector<PairScores> pairs;
    for (size_t i = 0; i < analyses.size(); ++i) {
        if (options.series_folder.empty() && i != initial_index)
            continue;
        for (int lead : LEADS) {
            const auto found = by_hour.find(analyses[i].hour + lead);
            if (found == by_hour.end())
                continue;
            PairScores pair;
            pair.lead_hours = lead;
            pair.initial = i;
            pair.verifying = found->second;
            pair.in_means = !left_out(analyses[i]) && !left_out(analyses[found->second]);
            pairs.push_back(pair);
        }
    }
    return pairs;
}

// The line for a later analysis named on the command line that no lead reaches. The names
// carry no year, so a time earlier in the calendar than the initial one is placed in the next
// year: one more than half a year on was most likely named in the wrong order.
std::string unpaired_message(const AnalysisFile& later, const AnalysisFile& initial) {
    const long hours = later.hour - initial.hour;
    if (hours > HALF_YEAR_HOURS) {
        return later.path + ": valid before " + initial.path +
               ": name the initial analysis first, then the later ones";
    }
    return later.path + ": valid " + std::to_string(hours) + " h after " + initial.path +
           ": only analyses 12, 24 or 36 h after it can be scored";
}

// The companion of an initial analysis, checked against its valid time (month, day and hour:
// the year of a series' later analyses is not checked).
HemisphereAnalysis read_companion(const AnalysisFile& initial) {
    const std::string companion = hemisphere_companion_name(initial.path);
    std::error_code error;
    if (!fs::exists(companion, error))
        throw VerifyError(companion_refusal(companion, initial.path, "not found"));
    HemisphereAnalysis analysis;
    try {
        analysis = read_hemisphere_file(companion);
    } catch (const InputFileError& e) {
        throw VerifyError(companion_reader_refusal(companion, companion, initial.path, e.what()));
    }
    if (const auto refusal = companion_time_refusal(companion, initial.path, 0, analysis))
        throw VerifyError(*refusal);
    return analysis;
}

int verify(const VerifyOptions& options, const fs::path& executable, std::ostream& out,
           std::ostream& err, ProgressLine& progress) {
    const fs::path installed = find_installed_data(executable);
    const std::string settings_path = data_file(options.settings_file, "KOVRA.d", installed);
    const std::string geometry_path = data_file(options.geometry_file, "BARODATA.D", installed);
    const RunSettings settings = read_settings(settings_path);
    const MapGeometry geometry = read_geometry(geometry_path);

    Verification v;
    v.columns = geometry.grid_columns;
    v.rows = geometry.grid_rows;
    v.regions = {interior_region(v.columns, v.rows), core_region(v.columns, v.rows)};

    const std::vector<std::string> paths =
        options.series_folder.empty() ? options.files : series_files(options.series_folder);
    const std::string initial_path = paths.front();
    v.analyses = read_analyses(options, paths);
    size_t initial_index = 0;
    for (size_t k = 0; k < v.analyses.size(); ++k) {
        check_same_grid(v.analyses.front(), v.analyses[k], v.columns, v.rows);
        if (v.analyses[k].path == initial_path)
            initial_index = k;
    }
    v.left_out = points_left_out(options, v.analyses);
    v.pairs = find_pairs(options, v.analyses, initial_index);
    if (options.series_folder.empty()) {
        for (size_t k = 0; k < v.analyses.size(); ++k) {
            const bool paired = k == initial_index ||
                                std::any_of(v.pairs.begin(), v.pairs.end(),
                                            [&](const PairScores& p) { return p.verifying == k; });
            if (!paired) {
                throw VerifyError(unpaired_message(v.analyses[k], v.analyses[initial_index]));
            }
        }
    } else if (v.pairs.empty()) {
        throw VerifyError(options.series_folder +
                          ": no two analyses 12, 24 or 36 h apart to score a forecast on");
    }
    std::vector<size_t> initial_times;
    for (const PairScores& p : v.pairs) {
        if (initial_times.empty() || initial_times.back() != p.initial) {
            initial_times.push_back(p.initial);
        }
    }
    for (size_t initial : initial_times) {
        check_initial_heights(settings, v.columns, v.rows, v.analyses[initial].input,
                              v.analyses[initial].path);
    }
    const bool hemisphere = options.domain == ForecastDomain::hemisphere;
    const HemisphereSettings hemisphere_settings{};
    // Each companion is read here to check it, and again for its forecast, so that no more
    // than one is held at a time.
    if (hemisphere) {
        for (size_t initial : initial_times) read_companion(v.analyses[initial]);
    }
    check_out_folder(options.out_folder);
    ErrorMapPainter painter;
    if (options.maps)
        painter = make_error_map_painter(geometry, installed, v.analyses.front());
    // One verification per scheme over the same pairs; the error maps are the first scheme's.
    std::vector<Verification> runs;
    const size_t forecasts = initial_times.size() * options.schemes.size();
    HemispherePoints grid_points;  // the hemispheric runs' sampling points, made once
    for (size_t s = 0; s < options.schemes.size(); ++s) {
        Verification& run = runs.emplace_back(v);
        run.scheme = hemisphere ? "hemisphere T" + std::to_string(hemisphere_settings.truncation)
                                : scheme_summary(options.schemes[s]);
        run.hemisphere = hemisphere;
        const std::string scheme_note = options.schemes.size() > 1 ? ", " + run.scheme : "";
        for (size_t n = 0; n < initial_times.size(); ++n) {
            const AnalysisFile& initial = run.analyses[initial_times[n]];
            show_progress(progress, err,
                          "VERIFY: forecast " + std::to_string(s * initial_times.size() + n + 1) +
                              " of " + std::to_string(forecasts) + " (" + initial.name +
                              scheme_note + ")");
            const ForecastCase forecast =
                hemisphere ? run_hemisphere_case(settings, run.columns, run.rows, initial.input,
                                                 initial.path, read_companion(initial),
                                                 hemisphere_settings, grid_points)
                           : run_forecast_case(settings, options.schemes[s], run.columns, run.rows,
                                               initial.input, initial.path);
            for (const std::string& warning : forecast.warnings) {
                write_line_after_progress(
                    progress, err,
                    "VERIFY: " + initial.path + scheme_note + ": warning: " + warning);
            }
            for (PairScores& p : run.pairs) {
                if (p.initial != initial_times[n])
                    continue;
                const GridField& analysis = run.analyses[p.verifying].input.height_analysis;
                const GridField& map = forecast.heights[size_t(p.lead_hours / 12)];
                // Persistence is the analysis as read, whatever heights the forecast started
                // from.
                const GridField& persistence = initial.input.height_analysis;
                for (int r = 0; r < 2; ++r) {
                    p.forecast[r] = score_map(map, analysis, run.regions[r], run.left_out);
                    p.persistence[r] =
                        score_map(persistence, analysis, run.regions[r], run.left_out);
                }
                if (options.maps && s == 0) {
                    paint_error_map(painter, map, analysis, initial, run.analyses[p.verifying], p,
                                    fs::path(options.out_folder) / initial.name /
                                        ("error_" + std::to_string(p.lead_hours) + "h.png"));
                }
            }
        }
    }
    clear_progress(progress, err);

    out << "VERIFY: " << v.analyses.size() << " analyses, " << v.analyses.front().name << " to "
        << v.analyses.back().name << "; " << v.pairs.size() << " pairs from "
        << initial_times.size() << " initial times\n";
    out << "Run settings " << settings_path << ": time step " << settings.time_step_seconds
        << " s, smoothing every " << settings.smooth_every << " steps (parameter "
        << settings.smoothing_parameter << "), allowed error growth "
        << settings.allowed_error_growth << " m per 12 h\n";
    for (size_t s = 0; s < runs.size(); ++s) {
        if (s > 0)
            out << "\n";
        out << "Scheme " << runs[s].scheme << "\n";
        write_score_table(out, runs[s]);
    }

    const fs::path csv = fs::path(options.out_folder) / "scores.csv";
    write_file(csv, score_csv(runs));
    out << "\nWrote " << csv.string();
    if (options.maps) {
        const fs::path chart = fs::path(options.out_folder) / "skill.png";
        write_skill_chart(runs, options.year, chart);
        out << ", " << chart.string() << " and the error maps "
            << (fs::path(options.out_folder) / "MMDDHHZ" / "error_HHh.png").string();
        if (runs.size() > 1)
            out << " (of the " << runs.front().scheme << " scheme)";
        if (!painter.coastlines) {
            out << " (drawn without coastlines: the analyses' map factor gives no grid "
                   "placement)";
        }
    }
    out << "\n";
    return 0;
}

}  // namespace

int run_verify(const std::vector<std::string>& args, const fs::path& executable, std::ostream& out,
               std::ostream& err) {
    VerifyOptions options;
    const std::string usage_error = parse_verify_options(args, options);
    if (!usage_error.empty()) {
        err << "VERIFY: " << usage_error << "\n";
        return 2;
    }
    if (options.help) {
        out << verify_help();
        return 0;
    }
    if (options.version) {
        out << version_text("VERIFY") << "\n";
        return 0;
    }
    ProgressLine progress{isatty(STDERR_FILENO) != 0};
    try {
        return verify(options, executable, out, err, progress);
    } catch (const VerifyError& e) {
        write_line_after_progress(progress, err, std::string("VERIFY: ") + e.what());
        return 1;
    } catch (const std::exception& e) {  // a fault of the program itself
        write_line_after_progress(progress, err, std::string("VERIFY: ") + e.what());
        return 1;
    }
}
