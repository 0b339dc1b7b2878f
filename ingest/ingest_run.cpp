// The INGEST program's steps: read the source, choose the member and the valid times, bring
// the heights (and the winds, and the analysis 12 hours before) onto the model grid, fill or
// refuse what the source does not cover, and write one input file per valid time.
#include "ingest/ingest_run.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "command_line/option_table.h"
#include "command_line/usage_messages.h"
#include "command_line/version_text.h"
#include "hemisphere_file/hemisphere_file.h"
#include "ingest/harmonic_extension.h"
#include "ingest/ingest_error.h"
#include "ingest/linear_balance.h"
#include "ingest/model_fields.h"
#include "ingest/northern_hemisphere.h"
#include "ingest/source_analysis.h"
#include "model_grid/filled_points.h"
#include "model_grid/grid_projection.h"
#include "model_grid/height_bounds.h"
#include "model_grid/input_file.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* USAGE =
    "usage: INGEST [--earlier FILE] [--member N] [--extend] [--hemisphere] SOURCE "
    "OUTPUT(.50R | folder)";

constexpr CommandLineOption INGEST_OPTIONS[] = {
    {"--earlier", "FILE",
     "a GRIB or netCDF file holding the analysis valid 12 hours before SOURCE's; the 12-hour "
     "height change (records 101-120) is taken from it (without it: from SOURCE when that "
     "holds the time, else -99)"},
    {"--member", "N",
     "the ensemble member to read (GRIB perturbationNumber, the netCDF member coordinate); "
     "default: the control member"},
    {"--extend", "",
     "fill the model grid points SOURCE does not cover by harmonic extension (a smooth guess, "
     "no extremum of its own) instead of refusing the file"},
    {"--hemisphere", "",
     "also write beside each MMDDHHZ.50R the companion MMDDHHZ.hemisphere.nc: the Northern "
     "Hemisphere's 500 hPa height (and wind) on SOURCE's own latitude/longitude grid; a SOURCE "
     "that does not cover the hemisphere is refused"},
    HELP_OPTION,
    VERSION_OPTION,
};

// The help: the usage line, what the operands are, the options.
std::string help_text() {
    return std::string(USAGE) + "\n" +
           help_entry("SOURCE",
                      "a GRIB (edition 1 or 2) or CF netCDF file holding the 500 hPa "
                      "geopotential height") +
           help_entry("OUTPUT",
                      "a .50R file (the latest valid time of SOURCE) or an existing "
                      "folder (one MMDDHHZ.50R per valid time)") +
           option_help_lines(INGEST_OPTIONS);
}

struct Options {
    std::string source, output, earlier;
    std::optional<int> member;
    bool extend = false;
    bool hemisphere = false;
    bool help = false;
    bool version = false;
};

Options parse(const std::vector<std::string>& args) {
    Options o;
    const ParsedCommandLine parsed = parse_command_line(args, INGEST_OPTIONS, "INGEST");
    for (const GivenOption& option : parsed.options) {
        const std::string& value = option.value;
        if (option.name == "--extend") {
            o.extend = true;
        } else if (option.name == "--hemisphere") {
            o.hemisphere = true;
        } else if (option.name == "--earlier") {
            o.earlier = value;
        } else if (option.name == "--member") {
            size_t used = 0;
            int n = -1;
            try {
                n = std::stoi(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != value.size() || n < 0)
                throw UsageError(
                    bad_value_message("--member", value, "a member number (0, 1, 2 ...)"));
            o.member = n;
        } else if (option.name == HELP_OPTION.name) {
            o.help = true;
        } else if (option.name == VERSION_OPTION.name) {
            o.version = true;
        }
    }
    if (o.help || o.version)
        return o;
    const std::vector<std::string>& names = parsed.operands;
    if (names.size() != 2)
        throw UsageError(names.size() < 2 ? "name a SOURCE and an OUTPUT"
                                          : "more than two files named");
    o.source = names[0];
    o.output = names[1];
    if (o.source.empty())
        throw UsageError("no SOURCE file named");
    if (o.output.empty())
        throw UsageError("no OUTPUT named");
    return o;
}

// The longest inventory a refusal lists in full; a longer one (a whole model output converted
// from GRIB lists hundreds of fields) is cut to the heights it holds, so that the line stays
// near 200 characters.
constexpr size_t LONGEST_INVENTORY = 150;

// Whether a field of the inventory is a geopotential height, by its name (CDO numbers the
// second and later of a name: gh_2).
bool is_height_name(std::string name) {
    const auto underscore = name.find('_');
    if (underscore != std::string::npos &&
        name.find_first_not_of("0123456789", underscore + 1) == std::string::npos)
        name.erase(underscore);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "gh" || name == "z" || name == "hgt" || name == "zg" ||
           name == "geopotential_height";
}

// Text cut at a word to at most `longest` characters, "..." in place of what is cut.
std::string cut_to(const std::string& text, size_t longest) {
    if (text.size() <= longest)
        return text;
    const auto space = text.rfind(' ', longest - 3);
    return text.substr(0, space == std::string::npos ? longest - 3 : space) + " ...";
}

std::string inventory_text(const std::vector<std::string>& inventory) {
    // "gh 1000 hPa" entries grouped by field: "gh at 1000, 850, 700 hPa".
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::string>> levels;
    for (const std::string& entry : inventory) {
        const auto space = entry.find(' ');
        const std::string name = entry.substr(0, space);
        const std::string level = space == std::string::npos ? "" : entry.substr(space + 1);
        if (!levels.count(name))
            order.push_back(name);
        if (!level.empty())
            levels[name].push_back(level);
    }
    const auto listed = [&](bool heights_only) {
        std::string text;
        for (const std::string& name : order) {
            if (heights_only && !is_height_name(name))
                continue;
            if (!text.empty())
                text += "; ";
            text += name;
            const auto& l = levels[name];
            for (size_t k = 0; k < l.size(); ++k) text += (k ? ", " : " ") + l[k];
        }
        return text;
    };
    const std::string all = listed(false);
    if (all.size() <= LONGEST_INVENTORY)
        return all.empty() ? "nothing" : all;
    const std::string heights = listed(true);
    size_t others = 0;
    for (const std::string& name : order) others += is_height_name(name) ? 0 : 1;
    const std::string rest = "; and " + std::to_string(others) + " other fields";
    if (heights.empty())
        return cut_to(all, LONGEST_INVENTORY) + " (" + std::to_string(order.size()) + " fields)";
    return cut_to(heights, LONGEST_INVENTORY - rest.size()) + rest;
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code e1, e2;
    return fs::exists(a, e1) && fs::exists(b, e2) && fs::equivalent(a, b, e1);
}

bool ends_with_50r(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == ".50R";
}

// A .50R file named as the SOURCE: it is what INGEST writes, not an analysis it reads, so the
// two file names are most likely the wrong way round.
std::string swapped_source_hint() {
    return "a .50R file is INGEST's OUTPUT, not an analysis it can read: name the GRIB or "
           "netCDF SOURCE first (" +
           std::string(USAGE) + ")";
}

// The source as read_source reads it; a .50R file it cannot read gets the hint on the order.
SourceContents read_source_named(const Options& o) {
    try {
        return read_source(o.source);
    } catch (const IngestError& e) {
        if (!ends_with_50r(o.source))
            throw;
        throw IngestError(std::string(e.what()) + "; " + swapped_source_hint());
    }
}

// The analyses of one member, the control (or the lowest member) unless one is asked for.
std::vector<const SourceAnalysis*> member_analyses(const SourceContents& contents,
                                                   std::optional<int> member) {
    std::set<int> members;
    bool any_control = false;
    for (const auto& a : contents.analyses) {
        members.insert(a.member);
        any_control = any_control || a.control;
    }
    int chosen = *members.begin();
    if (member) {
        if (!members.count(*member)) {
            std::string list;
            for (int m : members) list += (list.empty() ? "" : ", ") + std::to_string(m);
            throw IngestError(contents.path + ": holds no ensemble member " +
                              std::to_string(*member) + " (members " + list + ")");
        }
        chosen = *member;
    } else if (any_control) {
        for (const auto& a : contents.analyses)
            if (a.control) {
                chosen = a.member;
                break;
            }
    }
    std::vector<const SourceAnalysis*> chosen_analyses;
    for (const auto& a : contents.analyses)
        if (a.member == chosen)
            chosen_analyses.push_back(&a);
    std::sort(chosen_analyses.begin(), chosen_analyses.end(),
              [](const SourceAnalysis* x, const SourceAnalysis* y) {
                  return x->valid.hours() * 60 + x->valid.minute <
                         y->valid.hours() * 60 + y->valid.minute;
              });
    return chosen_analyses;
}

const SourceAnalysis* valid_at(const std::vector<const SourceAnalysis*>& analyses,
                               long long hours) {
    for (const SourceAnalysis* a : analyses)
        if (a->valid.year != 0 && a->valid.minute == 0 && a->valid.hours() == hours)
            return a;
    return nullptr;
}

GridField to_input(const GridValues& values) {
    GridField field;
    for (int j = 1; j <= MAX_GRID_ROWS; ++j)
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i)
            field(i, j) =
                static_cast<float>(values[static_cast<size_t>(j - 1) * MAX_GRID_COLUMNS + (i - 1)]);
    return field;
}

struct Made {
    std::string path;
    ModelInput input;
    std::optional<NorthernHemisphere> hemisphere;  // with --hemisphere
    GridPoints filled;  // of the height analysis, recorded beside the file
    std::vector<std::string> notes;
};

// Fills what the source does not cover, or refuses it; the points filled go into filled.
void cover(GridValues& values, const std::string& path, const std::string& what,
           const SourceGrid& grid, bool extend, std::vector<std::string>& notes,
           GridPoints& filled) {
    const Coverage c = coverage_of(values);
    if (c.outside == 0)
        return;
    if (c.outside == MODEL_POINTS)
        throw IngestError(path + ": the " + what + " on its " + grid.description +
                          " covers none of the model grid's " + std::to_string(MODEL_POINTS) +
                          " points");
    if (!extend)
        throw IngestError(
            path + ": the " + what + " on its " + grid.description + " does not cover " +
            std::to_string(c.outside) + " of the model grid's " + std::to_string(MODEL_POINTS) +
            " points (" + c.where +
            "; rows count from the north, columns from the west); --extend fills them");
    for (int k = 0; k < MODEL_POINTS; ++k) {
        if (std::isnan(values[size_t(k)]))
            add_point(filled, k % MAX_GRID_COLUMNS + 1, k / MAX_GRID_COLUMNS + 1);
    }
    const int count = harmonic_extension(values, MAX_GRID_COLUMNS, MAX_GRID_ROWS);
    notes.push_back("filled " + std::to_string(count) + " grid points outside the source (" +
                    c.where + ") by harmonic extension of the " + what);
}

// Heights far outside those of the 500 hPa surface (model_grid/height_bounds.h) are some other
// quantity (geopotential not marked as such, another level, other units).
// Points the source leaves missing (NaN, in an earlier file not extended) are passed over.
void check_plausible(const GridValues& heights, const std::string& path) {
    double low = INFINITY, high = -INFINITY;
    for (const double h : heights) {
        if (std::isnan(h))
            continue;
        low = std::min(low, h);
        high = std::max(high, h);
    }
    if (low >= LOWEST_500_HPA_HEIGHT_M && high <= HIGHEST_500_HPA_HEIGHT_M)
        return;
    if (low > high)  // nothing but missing points: the coverage check has its own words
        return;
    char range[96];
    std::snprintf(range, sizeof range, "%.6g to %.6g m", low, high);
    throw IngestError(path + ": its 500 hPa heights on the model grid run from " + range +
                      ", not heights of the 500 hPa surface (" +
                      std::to_string(int(LOWEST_500_HPA_HEIGHT_M)) + " to " +
                      std::to_string(int(HIGHEST_500_HPA_HEIGHT_M)) +
                      " m): geopotential or another unit not marked as such?");
}

Made make_input(const SourceAnalysis& now, const SourceAnalysis* before,
                const std::string& before_path, const Options& o) {
    Made made;
    GridValues heights = on_model_grid(now.height);
    cover(heights, o.source, "500 hPa height", *now.height.grid, o.extend, made.notes, made.filled);
    check_plausible(heights, o.source);

    // The Coriolis parameter and map factor of the projection; the other blocks missing.
    made.input = projection_input();
    ModelInput& input = made.input;
    input.height_analysis = to_input(heights);
    GridValues coriolis(MODEL_POINTS), map_factor(MODEL_POINTS);
    for (int k = 0; k < MODEL_POINTS; ++k) {
        coriolis[k] = grid_projection::coriolis_parameter(model_points()[k].lat);
        map_factor[k] = grid_projection::map_factor(model_points()[k].lat);
    }

    if (before != nullptr) {
        GridValues earlier = on_model_grid(before->height);
        if (o.extend)
            harmonic_extension(earlier, MAX_GRID_COLUMNS, MAX_GRID_ROWS);
        check_plausible(earlier, before_path);
        GridValues change(MODEL_POINTS);
        int missing = 0;
        for (int k = 0; k < MODEL_POINTS; ++k) {
            change[k] = std::isnan(earlier[k]) ? MISSING_VALUE : heights[k] - earlier[k];
            missing += std::isnan(earlier[k]) ? 1 : 0;
        }
        input.initial_height_change = to_input(change);
        made.notes.push_back("12-hour height change from " + before->valid.text() + " of " +
                             before_path +
                             (missing ? " (" + std::to_string(missing) + " points missing)" : ""));
    } else {
        made.notes.push_back("no analysis 12 hours before: height change left missing (-99)");
    }

    if (now.u && now.v) {
        ModelWind wind = wind_on_model_grid(*now.u, *now.v, now.winds_grid_relative);
        const Coverage c = coverage_of(wind.x);
        bool usable = c.outside == 0;
        if (!usable && o.extend) {
            harmonic_extension(wind.x, MAX_GRID_COLUMNS, MAX_GRID_ROWS);
            harmonic_extension(wind.y, MAX_GRID_COLUMNS, MAX_GRID_ROWS);
            usable = coverage_of(wind.x).outside == 0 && coverage_of(wind.y).outside == 0;
        }
        if (usable && coverage_of(wind.y).outside == 0) {
            BalanceGrid g;
            g.columns = MAX_GRID_COLUMNS;
            g.rows = MAX_GRID_ROWS;
            g.spacing_m = grid_projection::GRID_SPACING_KM * 1000.0;
            g.map_factor = map_factor;
            g.coriolis = coriolis;
            input.balance_heights = to_input(balanced_heights(g, wind.x, wind.y, heights));
            made.notes.push_back("balance heights from the 500 hPa wind (linear balance)");
        } else {
            made.notes.push_back(
                "the 500 hPa wind does not cover the grid: balance heights left "
                "missing (-99)");
        }
    } else {
        made.notes.push_back("no 500 hPa wind: balance heights left missing (-99)");
    }
    return made;
}

// The history attribute: when and how the companion was made.
std::string history_text(const std::vector<std::string>& args) {
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc) != nullptr)
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
    std::string text = std::string(when) + " INGEST";
    for (const std::string& arg : args) text += " " + arg;
    return text;
}

// A file of the library's writing, its failure in INGEST's words: "<path>: <operation>: <cause>".
[[noreturn]] void output_failed(const OutputFileError& e) {
    throw IngestError(e.path + ": " + e.operation + ": " + e.cause);
}

// The input file and its companion: the companion is written to its temporary file first and
// put in place only once the input file is, so a failure of either leaves both as they were;
// only when putting the companion in place fails after the input file is written is an older
// companion, which would speak of another analysis, removed.
void write_pair(const Made& m, const Options& o, const std::vector<std::string>& args) {
    if (!m.hemisphere) {
        write_input_file(m.path, m.input);
        return;
    }
    const std::string companion = hemisphere_companion_name(m.path);
    const HemisphereProvenance provenance{fs::path(o.source).filename().string(),
                                          history_text(args)};
    SafeOutput output;
    try {
        output = prepare_hemisphere_file(companion, m.hemisphere->analysis, provenance);
    } catch (const OutputFileError& e) {
        output_failed(e);
    }
    write_input_file(m.path, m.input);
    try {
        commit_safe_output(output);
    } catch (const OutputFileError& e) {
        std::error_code ec;
        const bool removed = fs::remove(companion, ec);
        throw IngestError(e.path + ": " + e.operation + ": " + e.cause + " (" + m.path +
                          " was written" +
                          (removed ? "; the earlier companion beside it was removed)" : ")"));
    }
}

}  // namespace

int run_ingest(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    try {
        o = parse(args);
    } catch (const UsageError& e) {
        err << "INGEST: " << e.what() << "\n" << USAGE << "\n";
        return 2;
    }
    if (o.help) {
        out << help_text();
        return 0;
    }
    if (o.version) {
        out << version_text("INGEST") << "\n";
        return 0;
    }
    try {
        std::error_code ec;
        const bool to_folder = fs::is_directory(o.output, ec) || o.output.back() == '/';
        if (!to_folder && !ends_with_50r(o.output) && ends_with_50r(o.source))
            throw IngestError(o.source + ": " + swapped_source_hint());
        if (to_folder && !fs::is_directory(o.output, ec))
            throw IngestError(o.output + ": no such folder");
        if (!to_folder && !ends_with_50r(o.output))
            throw IngestError(o.output + ": the output is a .50R file or an existing folder");
        if (!to_folder && (same_file(o.output, o.source) ||
                           (!o.earlier.empty() && same_file(o.output, o.earlier))))
            throw IngestError(o.output + ": is an input file; name another output file");

        const SourceContents contents = read_source_named(o);
        if (contents.analyses.empty()) {
            if (contents.inventory.empty())
                throw IngestError(o.source + ": holds no GRIB message or netCDF variable");
            throw IngestError(o.source + ": holds no 500 hPa geopotential height; it holds " +
                              inventory_text(contents.inventory));
        }
        const std::vector<const SourceAnalysis*> analyses = member_analyses(contents, o.member);

        std::optional<SourceContents> earlier_contents;
        std::vector<const SourceAnalysis*> earlier;
        if (!o.earlier.empty()) {
            earlier_contents = read_source(o.earlier);
            if (earlier_contents->analyses.empty())
                throw IngestError(o.earlier + ": holds no 500 hPa geopotential height; it holds " +
                                  inventory_text(earlier_contents->inventory));
            earlier = member_analyses(*earlier_contents, o.member);
        }

        std::vector<const SourceAnalysis*> wanted;
        if (to_folder) {
            wanted = analyses;
        } else {
            wanted.push_back(analyses.back());
        }
        std::vector<Made> made;
        std::set<std::string> names;
        for (const SourceAnalysis* now : wanted) {
            const bool timed = now->valid.year != 0;
            if (to_folder && !timed)
                throw IngestError(o.source + ": gives no valid time to name the output file by");
            const SourceAnalysis* before = nullptr;
            std::string before_path;
            if (timed) {
                const long long hours = now->valid.hours() - 12;
                if (!earlier.empty()) {
                    before = valid_at(earlier, hours);
                    before_path = o.earlier;
                    if (before == nullptr && !to_folder)
                        throw IngestError(o.earlier + ": holds no 500 hPa height valid at " +
                                          valid_time_from_hours(hours).text() +
                                          ", 12 hours before " + now->valid.text());
                }
                if (before == nullptr) {
                    before = valid_at(analyses, hours);
                    before_path = o.source;
                }
            }
            // The hemisphere first: a source that misses part of it is refused for that, before
            // the model grid's coverage is looked at.
            std::optional<NorthernHemisphere> hemisphere;
            if (o.hemisphere)
                hemisphere = northern_hemisphere(*now, o.source);
            Made m = make_input(*now, before, before_path, o);
            m.path = to_folder ? (fs::path(o.output) / (now->valid.file_stem() + ".50R")).string()
                               : o.output;
            if (!names.insert(m.path).second)
                throw IngestError(o.source + ": two of its valid times would both be written as " +
                                  m.path + " (the name holds month, day and hour only)");
            if (o.hemisphere) {
                const std::string companion = hemisphere_companion_name(m.path);
                if (same_file(companion, o.source) ||
                    (!o.earlier.empty() && same_file(companion, o.earlier)))
                    throw IngestError(companion + ": is an input file; name another output");
                m.hemisphere = std::move(hemisphere);
                m.notes.insert(m.notes.end(), m.hemisphere->notes.begin(),
                               m.hemisphere->notes.end());
            }
            m.notes.insert(
                m.notes.begin(),
                "500 hPa height valid " + (timed ? now->valid.text() : "(no time given)") +
                    (now->member || !now->control ? ", member " + std::to_string(now->member)
                                                  : "") +
                    " on " + now->height.grid->description);
            made.push_back(std::move(m));
        }
        for (const Made& m : made) {
            write_pair(m, o, args);
            // The record of the points filled, so that they can be left out of scores; one left
            // by an earlier run beside the file would speak of other heights.
            const std::string record = filled_points_path(m.path);
            if (point_count(m.filled) > 0) {
                write_filled_points(record, m.filled, fs::path(m.path).filename().string());
            } else if (fs::is_regular_file(record, ec)) {
                fs::remove(record, ec);
            }
            out << o.source << ":";
            for (size_t k = 0; k < m.notes.size(); ++k) out << (k ? ";" : "") << " " << m.notes[k];
            out << "\nWrote " << m.path << "\n";
            if (point_count(m.filled) > 0)
                out << "Wrote " << record << " (the grid points filled)\n";
            if (m.hemisphere) {
                out << "Wrote " << hemisphere_companion_name(m.path)
                    << " (the Northern Hemisphere on the source's " << m.hemisphere->grid
                    << (m.hemisphere->analysis.u_ms.empty() ? ", height only" : ", height and wind")
                    << ")\n";
            }
        }
        return 0;
    } catch (const std::exception& e) {
        err << "INGEST: " << e.what() << "\n";
        return 1;
    }
}
