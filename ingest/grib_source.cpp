// Reading 500 hPa heights and winds from GRIB editions 1 and 2 through ecCodes.
//
// Every message is opened (the library parses its sections) and only the 500 hPa height,
// geopotential and wind messages are decoded. The positions of the points come from the
// library's own iterator, so any grid the library knows is read the same way; the grid's
// shape (regular, reduced rows or a projection's columns and rows) decides how INGEST
// interpolates. The library's diagnostics are caught and put into the refusal instead of
// being printed.
//
// The library's work is done in a child process (decode_cage.h), which hands each message's
// fields back as it reads them; INGEST's own framing of the messages and the choice of those
// opened are done before it starts.
#include <eccodes.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ingest/decode_cage.h"
#include "ingest/ingest_error.h"
#include "ingest/source_analysis.h"
#include "ingest/source_wire.h"

namespace {

std::string library_log;  // the library's last diagnostic during a read

void keep_library_message(const codes_context*, int, const char* message) {
    if (message != nullptr && library_log.empty()) {
        library_log = message;
        while (!library_log.empty() && (library_log.back() == ' ' || library_log.back() == '\n'))
            library_log.pop_back();
    }
}

struct HandleCloser {
    void operator()(codes_handle* h) const { codes_handle_delete(h); }
};
using Handle = std::unique_ptr<codes_handle, HandleCloser>;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

std::string text_key(codes_handle* h, const char* key) {
    char value[256] = {0};
    size_t length = sizeof value;
    if (codes_get_string(h, key, value, &length) != 0)
        return "";
    return value;
}

long long_key(codes_handle* h, const char* key, long otherwise) {
    long value = 0;
    if (!codes_is_defined(h, key) || codes_get_long(h, key, &value) != 0)
        return otherwise;
    return value;
}

// What the library says when the grid is one of the old predefined grids it has no table for.
std::string explained(const std::string& log) {
    const auto def = log.find(".def");
    const auto at = def == std::string::npos ? def : log.rfind("grid_", def);
    if (at != std::string::npos && log.find("predefined") != std::string::npos) {
        const std::string number = log.substr(at + 5, def - at - 5);
        std::string text = log;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text + " (the file's grid is the predefined grid " + number +
               ", which this ecCodes does not define: the file gives no positions for its points)";
    }
    return log;
}

std::string pressure_level(codes_handle* h) {
    const std::string type = text_key(h, "typeOfLevel");
    const long level = long_key(h, "level", -1);
    if (type == "isobaricInhPa")
        return std::to_string(level) + " hPa";
    if (type == "isobaricInPa")
        return level % 100 == 0 ? std::to_string(level / 100) + " hPa"
                                : std::to_string(level) + " Pa";
    return type + " " + std::to_string(level);
}

std::shared_ptr<SourceGrid> grid_of(codes_handle* h, const std::string& path,
                                    std::vector<double>& values) {
    auto grid = std::make_shared<SourceGrid>();
    const std::string type = text_key(h, "gridType");
    size_t count = 0;
    const int size_error = codes_get_size(h, "values", &count);
    if (size_error != 0 || count == 0) {
        std::string reason = size_error != 0 ? codes_get_error_message(size_error) : "no values";
        if (!library_log.empty())
            reason += ": " + explained(library_log);
        throw IngestError(path + ": ecCodes cannot decode the values of the " +
                          (type.empty() ? std::string("message") : type + " grid") + ": " + reason);
    }
    // A damaged header may claim billions of values: the count is held to the largest grid
    // INGEST reads, and to the grid's own counts, before anything is sized by it.
    if (count > MAX_SOURCE_POINTS)
        throw IngestError(path + ": the " +
                          (type.empty() ? std::string("message") : type + " grid") + " claims " +
                          std::to_string(count) + " values, more than the " +
                          std::to_string(MAX_SOURCE_POINTS) + " of the largest grid INGEST reads");
    // The library's iterator trusts the grid's own counts and writes past its arrays when they
    // disagree with the data (seen with a damaged pl), so they are checked first.
    const bool reduced = type == "reduced_ll" || type == "reduced_gg";
    if (reduced) {
        size_t rows = 0;
        codes_get_size(h, "pl", &rows);
        if (rows > count)
            throw IngestError(path + ": the " + type + " grid claims " + std::to_string(rows) +
                              " rows for its " + std::to_string(count) +
                              " values: the message is damaged");
        std::vector<long> pl(rows);
        if (rows == 0 || codes_get_long_array(h, "pl", pl.data(), &rows) != 0)
            throw IngestError(path + ": the " + type + " grid gives no points per row (pl)");
        long long total = 0;
        for (long n : pl) total += n < 0 ? 1LL << 40 : n;
        if (total != static_cast<long long>(count))
            throw IngestError(path + ": the " + type + " grid's rows hold " +
                              std::to_string(total) + " points but its data " +
                              std::to_string(count) + ": the message is damaged");
    } else if (codes_is_defined(h, "Ni") && codes_is_defined(h, "Nj")) {
        const long ni = long_key(h, "Ni", 0), nj = long_key(h, "Nj", 0);
        if (ni <= 0 || nj <= 0 || static_cast<unsigned long long>(ni) * nj != count)
            throw IngestError(path + ": the " + type + " grid of " + std::to_string(ni) + " x " +
                              std::to_string(nj) + " points holds " + std::to_string(count) +
                              " values: the message is damaged");
    }
    grid->lat.resize(count);
    grid->lon.resize(count);
    values.resize(count);
    codes_set_double(h, "missingValue", 1.0e30);
    int error = codes_grib_get_data(h, grid->lat.data(), grid->lon.data(), values.data());
    if (error != 0) {
        std::string reason = codes_get_error_message(error);
        if (!library_log.empty())
            reason += ": " + explained(library_log);
        throw IngestError(path + ": ecCodes cannot give the positions of the points of " +
                          (type.empty() ? std::string("the grid") : "the " + type + " grid") +
                          ": " + reason);
    }
    for (double& v : values)
        if (v >= 1.0e29)
            v = NAN;

    if (type == "reduced_ll" || type == "reduced_gg" || type == "regular_gg") {
        grid->kind = GridKind::ReducedRows;
        size_t i = 0;
        while (i < count) {
            size_t end = i + 1;
            while (end < count && grid->lat[end] == grid->lat[i]) ++end;
            grid->row_start.push_back(static_cast<int>(i));
            grid->row_count.push_back(static_cast<int>(end - i));
            i = end;
        }
        grid->rows = static_cast<int>(grid->row_start.size());
        grid->description = type + " grid of " + std::to_string(grid->rows) + " rows";
        return grid;
    }
    const long ni = long_key(h, "Ni", 0), nj = long_key(h, "Nj", 0);
    if (ni <= 1 || nj <= 1 || static_cast<size_t>(ni * nj) != count)
        throw IngestError(path + ": the " + type + " grid has no columns and rows that INGEST " +
                          "can interpolate in (Ni " + std::to_string(ni) + ", Nj " +
                          std::to_string(nj) + ")");
    if (long_key(h, "jPointsAreConsecutive", 0) != 0 ||
        long_key(h, "alternativeRowScanning", 0) != 0)
        throw IngestError(path + ": the " + type +
                          " grid is scanned column by column or in alternating rows, which " +
                          "INGEST does not read");
    grid->kind = type == "regular_ll" ? GridKind::RegularLatLon : GridKind::Structured;
    grid->columns = static_cast<int>(ni);
    grid->rows = static_cast<int>(nj);
    grid->description =
        type + " grid of " + std::to_string(ni) + " x " + std::to_string(nj) + " points";
    return grid;
}

ValidTime validity_of(codes_handle* h) {
    const long date = long_key(h, "validityDate", 0);
    const long time = long_key(h, "validityTime", 0);
    ValidTime v;
    v.year = static_cast<int>(date / 10000);
    v.month = static_cast<int>(date / 100 % 100);
    v.day = static_cast<int>(date % 100);
    v.hour = static_cast<int>(time / 100);
    v.minute = static_cast<int>(time % 100);
    return v;
}

// One analysis under construction, keyed by valid time and member.
struct Key {
    long long minutes;
    int member;
    bool operator<(const Key& o) const {
        return minutes != o.minutes ? minutes < o.minutes : member < o.member;
    }
};

[[noreturn]] void unreadable(const std::string& path, int message, int error) {
    std::string reason = error != 0 ? codes_get_error_message(error) : "";
    if (!library_log.empty())
        reason += (reason.empty() ? "" : ": ") + explained(library_log);
    throw IngestError(path + ": ecCodes cannot read GRIB message " + std::to_string(message) +
                      ": " + reason);
}

// What one message holds, read in the child: its parameter and level, and for a 500 hPa
// height or wind its valid time, member and field.
struct MessageRecord {
    std::string name, level;
    bool has_field = false;
    ValidTime valid;
    int member = 0;
    bool control = true;
    bool grid_relative = false;
    SourceField field;
};

void put_record(WireWriter& w, const MessageRecord& r) {
    put_text(w, r.name);
    put_text(w, r.level);
    put_number(w, r.has_field ? 1 : 0);
    if (r.has_field) {
        for (int part : {r.valid.year, r.valid.month, r.valid.day, r.valid.hour, r.valid.minute})
            put_number(w, part);
        put_number(w, r.member);
        put_number(w, r.control ? 1 : 0);
        put_number(w, r.grid_relative ? 1 : 0);
        put_field(w, r.field);
    }
    flush(w);
}

MessageRecord take_record(WireReader& r) {
    MessageRecord m;
    m.name = take_text(r);
    m.level = take_text(r);
    m.has_field = take_number(r) != 0;
    if (m.has_field) {
        for (int* part :
             {&m.valid.year, &m.valid.month, &m.valid.day, &m.valid.hour, &m.valid.minute})
            *part = static_cast<int>(take_number(r));
        m.member = static_cast<int>(take_number(r));
        m.control = take_number(r) != 0;
        m.grid_relative = take_number(r) != 0;
        m.field = take_field(r);
    }
    return m;
}

// A 500 hPa height, geopotential or wind told by the numbers of the WMO tables, without the
// library's table of parameter names, whose reading is a third of a started INGEST's time.
// nullopt where the numbers alone might not give the library's choice: the centres whose
// local tables name these parameters otherwise, GRIB 1 tables other than the WMO's, keys the
// message lacks, and pressures near 500 hPa coded other than as 50000 Pa.
struct NumericChoice {
    std::string name;  // gh, z, u or v; empty for another parameter or level
};

bool centre_names_them_otherwise(long centre) {
    return centre == 78 || centre == 80 || centre == 82 || centre == 233;
}

std::optional<NumericChoice> choice_by_numbers(codes_handle* h) {
    const long edition = long_key(h, "edition", 0);
    if ((edition != 1 && edition != 2) || centre_names_them_otherwise(long_key(h, "centre", -1)))
        return std::nullopt;
    if (edition == 1) {
        const long table = long_key(h, "table2Version", -1);
        const long parameter = long_key(h, "indicatorOfParameter", -1);
        const long type = long_key(h, "indicatorOfTypeOfLevel", -1);
        if (table < 1 || table > 3 || parameter < 0 || type < 0 || type == 210)
            return std::nullopt;
        if (type != 100 || long_key(h, "level", -1) != 500)
            return NumericChoice{};
        switch (parameter) {
            case 7:
                return NumericChoice{"gh"};
            case 6:
                return NumericChoice{"z"};
            case 33:
                return NumericChoice{"u"};
            case 34:
                return NumericChoice{"v"};
            default:
                return NumericChoice{};
        }
    }
    const long discipline = long_key(h, "discipline", -1);
    const long category = long_key(h, "parameterCategory", -1);
    const long number = long_key(h, "parameterNumber", -1);
    const long first = long_key(h, "typeOfFirstFixedSurface", -1);
    const long second = long_key(h, "typeOfSecondFixedSurface", -1);
    if (discipline < 0 || category < 0 || number < 0 || first < 0 || second < 0)
        return std::nullopt;
    if (first != 100 || second != 255)
        return NumericChoice{};
    const long scale = long_key(h, "scaleFactorOfFirstFixedSurface", -1);
    const long scaled = long_key(h, "scaledValueOfFirstFixedSurface", -1);
    if (scale != 0 || scaled < 0)
        return std::nullopt;
    if (scaled != 50000)
        return scaled > 49000 && scaled < 51000 ? std::nullopt
                                                : std::optional<NumericChoice>(NumericChoice{});
    if (discipline != 0)
        return NumericChoice{};
    if (category == 3 && (number == 5 || number == 4))
        return NumericChoice{number == 5 ? "gh" : "z"};
    if (category == 2 && (number == 2 || number == 3))
        return NumericChoice{number == 2 ? "u" : "v"};
    return NumericChoice{};
}

std::string message_name(int message) {
    return "GRIB message " + std::to_string(message);
}

// Reads one message opened by the library (in the child), announcing each step to the cage.
// data: what its data section holds, for the refusal ("the JPEG 2000 data"). named: whether
// every message needs its name and level for the inventory; otherwise a message the numbers
// tell is no 500 hPa height or wind goes without them.
MessageRecord read_message(CageChannel& channel, codes_handle* h, const std::string& path,
                           int message, const std::string& data, bool named) {
    const std::string name_of = message_name(message);
    cage_step(channel,
              {message, false, "the parameter and level of " + name_of, CAGE_READ_SECONDS});
    MessageRecord r;
    const std::optional<NumericChoice> by_numbers = choice_by_numbers(h);
    if (by_numbers && !by_numbers->name.empty()) {
        r.name = by_numbers->name;
        r.level = "500 hPa";
    } else if (by_numbers && !named) {
        return r;
    } else {
        r.name = text_key(h, "shortName");
        // A message whose product the library could not make out (an unknown parameter is
        // "unknown", not empty), with its reason when it gave one.
        if (r.name.empty() || text_key(h, "typeOfLevel").empty()) {
            if (library_log.empty())
                library_log = "it makes out no parameter or level in the message";
            unreadable(path, message, 0);
        }
        r.level = pressure_level(h);
        const bool wanted = r.name == "gh" || r.name == "z" || r.name == "u" || r.name == "v";
        if (r.level != "500 hPa" || !wanted)
            return r;
    }
    cage_step(channel, {message, false, "the valid time of " + name_of, CAGE_READ_SECONDS});
    r.has_field = true;
    r.valid = validity_of(h);
    r.member = static_cast<int>(long_key(h, "perturbationNumber", long_key(h, "number", 0)));
    const long ensemble_type = long_key(h, "typeOfEnsembleForecast", -1);
    r.control = ensemble_type >= 0 ? ensemble_type <= 1 : r.member == 0;
    r.grid_relative = long_key(h, "uvRelativeToGrid", 0) != 0;
    cage_step(channel, {message, true, data + " of " + name_of, CAGE_DECODE_SECONDS});
    r.field.grid = grid_of(h, path, r.field.values);
    return r;
}

// The analyses under construction and the inventory of one read.
struct Collector {
    std::string path;
    std::map<Key, SourceAnalysis> found;
    std::map<Key, bool> has_height;
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<const SourceGrid>> grids;

    // A field's grid, or an equal one already taken: a wind's two components on one grid are
    // placed among the model's points once.
    std::shared_ptr<const SourceGrid> shared(std::shared_ptr<const SourceGrid> grid) {
        for (const auto& g : grids)
            if (g->kind == grid->kind && g->columns == grid->columns && g->rows == grid->rows &&
                g->description == grid->description && g->lat == grid->lat && g->lon == grid->lon &&
                g->row_start == grid->row_start && g->row_count == grid->row_count)
                return g;
        grids.push_back(grid);
        return grid;
    }

    void take(MessageRecord&& r) {
        if (r.name.empty())
            return;  // a message passed over unnamed (read_message)
        const std::string entry = r.name + " " + r.level;
        bool known = false;
        for (const auto& s : seen) known = known || s == entry;
        if (!known)
            seen.push_back(entry);
        if (!r.has_field)
            return;
        const bool is_height = r.name == "gh" || r.name == "z";
        const Key key{r.valid.hours() * 60 + r.valid.minute, r.member};
        SourceAnalysis& analysis = found[key];
        analysis.valid = r.valid;
        analysis.member = r.member;
        analysis.control = r.control;
        if (r.name == "z")
            for (double& v : r.field.values) v /= STANDARD_GRAVITY;
        r.field.grid = shared(r.field.grid);
        if (is_height) {
            analysis.height = std::move(r.field);
            has_height[key] = true;
        } else {
            analysis.winds_grid_relative = r.grid_relative;
            (r.name == "u" ? analysis.u : analysis.v) = std::move(r.field);
        }
    }

    SourceContents result() {
        SourceContents contents;
        contents.path = path;
        for (auto& [key, analysis] : found) {
            if (!has_height[key])
                continue;
            if (!analysis.u || !analysis.v) {
                analysis.u.reset();
                analysis.v.reset();
            }
            contents.analyses.push_back(std::move(analysis));
        }
        contents.inventory = seen;
        return contents;
    }
};

// The cage's channel for the library's assertion handler, which is given no context.
CageChannel* assertion_channel = nullptr;

void on_library_assertion(const char* message) {
    // After a failed allocation the library's log says how much it asked for.
    std::string text = message != nullptr ? message : "an internal check failed";
    if (library_log.find("allocat") != std::string::npos)
        text = library_log;
    else if (!library_log.empty())
        text += " (" + library_log + ")";
    cage_stop(*assertion_channel, text);
}

// The library set up in the child: its diagnostics kept for the refusals, its failed
// assertions reported through the cage.
codes_context* library_in_child(CageChannel& channel) {
    codes_context* context = codes_context_get_default();
    codes_context_set_logging_proc(context, keep_library_message);
    assertion_channel = &channel;
    codes_set_codes_assertion_failed_proc(on_library_assertion);
    return context;
}

// The messages the child sent, taken in order; a child that did not finish is refused.
SourceContents collected(const std::string& path, const CageOutcome& outcome) {
    if (outcome.end == CageEnd::Refused)
        throw IngestError(outcome.text);
    if (outcome.end != CageEnd::Finished)
        throw IngestError(cage_failure(path, outcome, "ecCodes"));
    Collector collector;
    collector.path = path;
    WireReader reader{&outcome.data, 0, {}};
    try {
        while (!at_end(reader)) {
            collector.take(take_record(reader));
            reader.grids.clear();  // each message's grid is its own (the writer forgets it too)
        }
    } catch (const IngestError& e) {
        throw IngestError(path + ": " + e.what());
    }
    return collector.result();
}

// Every message through the library's own file reader, in file order.
SourceContents read_every_message(const std::string& path) {
    return collected(
        path, run_caged([&](CageChannel& channel) {
            codes_context* context = library_in_child(channel);
            std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
            if (!file)
                throw IngestError(path + ": cannot open the file");
            WireWriter writer{&channel, {}, {}};
            for (int message = 1;; ++message) {
                cage_step(channel, {message, false, "the sections of " + message_name(message),
                                    CAGE_READ_SECONDS});
                library_log.clear();
                int error = 0;
                Handle h(codes_handle_new_from_file(context, file.get(), PRODUCT_GRIB, &error));
                if (!h) {
                    if (error == 0 && library_log.empty())
                        break;  // the end of the file
                    unreadable(path, message, error);
                }
                put_record(writer, read_message(channel, h.get(), path, message, "the data", true));
                writer.sent.clear();
            }
        }));
}

uint64_t big_endian(const uint8_t* p, int bytes) {
    uint64_t value = 0;
    for (int k = 0; k < bytes; ++k) value = value << 8 | p[k];
    return value;
}

// One message as the file frames it: "GRIB", its length from section 0, "7777" at its end.
struct Frame {
    size_t at = 0, length = 0;
    int edition = 0;
};

// The messages of a file, found as the library finds them: each starts at the next "GRIB"
// (bytes between messages, such as bulletin headings, are skipped) and is as long as its
// section 0 says. The library's own file reader trusts that length and allocates it, and reads
// past its buffer on some damaged framing, so messages are framed here and handed to it whole.
// A message cut short or without its end marker is refused. nullopt: a GRIB 1 message of the
// long form (over 8 MB, its length coded another way), which the library reads itself.
std::optional<std::vector<Frame>> frames_of(const std::string& path,
                                            const std::vector<uint8_t>& bytes) {
    std::vector<Frame> frames;
    const uint8_t marker[4] = {'G', 'R', 'I', 'B'};
    size_t at = 0;
    while (true) {
        const auto found = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                                       marker, marker + 4);
        if (found == bytes.end())
            return frames;
        Frame f;
        f.at = static_cast<size_t>(found - bytes.begin());
        const size_t left = bytes.size() - f.at;
        f.edition = left >= 8 ? bytes[f.at + 7] : 0;
        if (f.edition != 1 && f.edition != 2) {
            at = f.at + 1;  // "GRIB" in other bytes
            continue;
        }
        const std::string name = path + ": GRIB message " + std::to_string(frames.size() + 1);
        if (left < 16)
            throw IngestError(name + " is cut short: the file ends " + std::to_string(left) +
                              " bytes after its start");
        f.length =
            f.edition == 2 ? big_endian(&bytes[f.at + 8], 8) : big_endian(&bytes[f.at + 4], 3);
        if (f.edition == 1 && (f.length & 0x800000) != 0)
            return std::nullopt;
        if (f.length < 16)
            throw IngestError(name + " declares a length of " + std::to_string(f.length) +
                              " bytes, too short for a message");
        if (f.length > left)
            throw IngestError(name + " is cut short: it declares " + std::to_string(f.length) +
                              " bytes, the file holds " + std::to_string(left) + " from its start");
        if (std::memcmp(&bytes[f.at + f.length - 4], "7777", 4) != 0)
            throw IngestError(name + " has no end marker (7777) where its length of " +
                              std::to_string(f.length) + " bytes ends it");
        frames.push_back(f);
        at = f.at + f.length;
    }
}

// Whether a message can hold a 500 hPa field: false only when its product definition plainly
// puts every field of it on another level. The library decides for everything else.
bool may_be_500_hpa(const uint8_t* m, size_t length, int edition) {
    if (edition == 1) {
        const uint8_t* pds = m + 8;
        if (length < 8 + 12)
            return true;
        const int type = pds[9];
        const uint64_t level = big_endian(pds + 10, 2);
        if (type == 100)
            return level == 500;
        // Surface, mean sea level, height above ground, layers above ground.
        return !(type == 1 || type == 102 || type == 105 || type == 106 || type == 116);
    }
    bool any = false;
    for (size_t at = 16; at + 5 <= length - 4;) {
        const uint64_t section_length = big_endian(m + at, 4);
        const int number = m[at + 4];
        if (section_length < 5 || section_length > length - 4 - at)
            return true;
        if (number == 4) {
            if (section_length < 28)
                return true;
            const uint64_t template_number = big_endian(m + at + 7, 2);
            if (template_number > 15)
                return true;
            const int surface = m[at + 22];  // type of the first fixed surface
            const int scale = m[at + 23];
            const uint64_t scaled = big_endian(m + at + 24, 4);
            if (surface == 100 && scale <= 9) {
                double pa = static_cast<double>(scaled);
                for (int k = 0; k < scale; ++k) pa /= 10;
                any = any || std::fabs(pa - 50000.0) < 0.5;
            } else if (surface == 100) {
                any = true;  // an isobaric level coded in a way not looked at here
            }
        }
        at += section_length;
    }
    return any;
}

// What a GRIB 2 message's data section holds, from its data representation template (section
// 5), for the refusal when the library cannot decode it.
std::string data_of(const uint8_t* m, size_t length, int edition) {
    if (edition != 2)
        return "the data";
    for (size_t at = 16; at + 11 <= length - 4;) {
        const uint64_t section_length = big_endian(m + at, 4);
        if (section_length < 5 || section_length > length - 4 - at)
            break;
        if (m[at + 4] == 5) {
            switch (big_endian(m + at + 9, 2)) {
                case 0:
                    return "the simple packed data";
                case 2:
                case 3:
                    return "the complex packed data";
                case 4:
                    return "the IEEE data";
                case 40:
                    return "the JPEG 2000 data";
                case 41:
                    return "the PNG data";
                case 42:
                    return "the CCSDS data";
                case 50:
                case 51:
                    return "the spectral data";
                case 200:
                    return "the run-length packed data";
                default:
                    return "the data";
            }
        }
        at += section_length;
    }
    return "the data";
}

// The messages of frames chosen by open_it, each through the library in the child; named as
// for read_message.
SourceContents read_framed(const std::string& path, const std::vector<uint8_t>& bytes,
                           const std::vector<Frame>& frames, const std::vector<bool>& open_it,
                           bool named) {
    return collected(
        path, run_caged([&](CageChannel& channel) {
            codes_context* context = library_in_child(channel);
            WireWriter writer{&channel, {}, {}};
            for (size_t k = 0; k < frames.size(); ++k) {
                if (!open_it[k])
                    continue;
                const Frame& f = frames[k];
                const int message = static_cast<int>(k + 1);
                cage_step(channel, {message, false, "the sections of " + message_name(message),
                                    CAGE_READ_SECONDS});
                library_log.clear();
                Handle h(codes_handle_new_from_message(context, &bytes[f.at], f.length));
                if (!h)
                    unreadable(path, message, 0);
                put_record(writer, read_message(channel, h.get(), path, message,
                                                data_of(&bytes[f.at], f.length, f.edition), named));
                writer.sent.clear();
            }
        }));
}

}  // namespace

SourceContents read_grib_source(const std::string& path) {
    std::vector<uint8_t> bytes;
    {
        std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
        if (!file)
            throw IngestError(path + ": cannot open the file");
        uint8_t block[65536];
        size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, file.get())) > 0)
            bytes.insert(bytes.end(), block, block + n);
    }
    const auto frames = frames_of(path, bytes);
    if (!frames)
        return read_every_message(path);
    // Most messages of a file are on other levels: only those that may hold a 500 hPa field
    // are opened. When that finds no height, every message is read, for the inventory.
    std::vector<bool> open_it(frames->size());
    for (size_t k = 0; k < frames->size(); ++k)
        open_it[k] =
            may_be_500_hpa(&bytes[(*frames)[k].at], (*frames)[k].length, (*frames)[k].edition);
    SourceContents contents = read_framed(path, bytes, *frames, open_it, false);
    if (!contents.analyses.empty())
        return contents;
    open_it.assign(frames->size(), true);
    return read_framed(path, bytes, *frames, open_it, true);
}
