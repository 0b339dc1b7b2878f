// Reading 500 hPa heights and winds from GRIB editions 1 and 2 through ecCodes.
//
// Every message is opened (the library parses its sections) and only the 500 hPa height,
// geopotential and wind messages are decoded. The positions of the points come from the
// library's own iterator, so any grid the library knows is read the same way; the grid's
// shape (regular, reduced rows or a projection's columns and rows) decides how INGEST
// interpolates. The library's diagnostics are caught and put into the refusal instead of
// being printed.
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

#include "ingest/ingest_error.h"
#include "ingest/source_analysis.h"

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
    grid->lat.resize(count);
    grid->lon.resize(count);
    values.resize(count);
    // The library's iterator trusts the grid's own counts and writes past its arrays when they
    // disagree with the data (seen with a damaged pl), so they are checked first.
    const bool reduced = type == "reduced_ll" || type == "reduced_gg";
    if (reduced) {
        size_t rows = 0;
        codes_get_size(h, "pl", &rows);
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

// The analyses under construction and the inventory of one read.
struct Collector {
    std::string path;
    std::map<Key, SourceAnalysis> found;
    std::map<Key, bool> has_height;
    std::vector<std::string> seen;

    void take(codes_handle* h, int message) {
        const std::string name = text_key(h, "shortName");
        // A message whose product the library could not make out (an unknown parameter is
        // "unknown", not empty), with its reason when it gave one.
        if (name.empty() || text_key(h, "typeOfLevel").empty()) {
            if (library_log.empty())
                library_log = "it makes out no parameter or level in the message";
            unreadable(path, message, 0);
        }
        const std::string level = pressure_level(h);
        const std::string entry = name + " " + level;
        bool known = false;
        for (const auto& s : seen) known = known || s == entry;
        if (!known)
            seen.push_back(entry);
        if (level != "500 hPa")
            return;
        const bool is_height = name == "gh" || name == "z";
        const bool is_wind = name == "u" || name == "v";
        if (!is_height && !is_wind)
            return;

        ValidTime valid = validity_of(h);
        const int member =
            static_cast<int>(long_key(h, "perturbationNumber", long_key(h, "number", 0)));
        const long ensemble_type = long_key(h, "typeOfEnsembleForecast", -1);
        const Key key{valid.hours() * 60 + valid.minute, member};
        SourceAnalysis& analysis = found[key];
        analysis.valid = valid;
        analysis.member = member;
        analysis.control = ensemble_type >= 0 ? ensemble_type <= 1 : member == 0;

        SourceField field;
        field.grid = grid_of(h, path, field.values);
        if (name == "z")
            for (double& v : field.values) v /= STANDARD_GRAVITY;
        if (is_height) {
            analysis.height = std::move(field);
            has_height[key] = true;
        } else {
            analysis.winds_grid_relative = long_key(h, "uvRelativeToGrid", 0) != 0;
            (name == "u" ? analysis.u : analysis.v) = std::move(field);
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

// Every message through the library, in file order.
SourceContents read_every_message(const std::string& path, codes_context* context) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw IngestError(path + ": cannot open the file");
    Collector collector;
    collector.path = path;
    for (int message = 1;; ++message) {
        library_log.clear();
        int error = 0;
        Handle h(codes_handle_new_from_file(context, file.get(), PRODUCT_GRIB, &error));
        if (!h) {
            if (error == 0 && library_log.empty())
                break;  // the end of the file
            unreadable(path, message, error);
        }
        collector.take(h.get(), message);
    }
    return collector.result();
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

}  // namespace

SourceContents read_grib_source(const std::string& path) {
    codes_context* context = codes_context_get_default();
    codes_context_set_logging_proc(context, keep_library_message);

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
        return read_every_message(path, context);
    // Most messages of a file are on other levels: only those that may hold a 500 hPa field
    // are opened. When that finds no height, every message is read, for the inventory.
    for (const bool every : {false, true}) {
        Collector collector;
        collector.path = path;
        for (size_t k = 0; k < frames->size(); ++k) {
            const Frame& f = (*frames)[k];
            if (!every && !may_be_500_hpa(&bytes[f.at], f.length, f.edition))
                continue;
            library_log.clear();
            Handle h(codes_handle_new_from_message(context, &bytes[f.at], f.length));
            if (!h)
                unreadable(path, static_cast<int>(k + 1), 0);
            collector.take(h.get(), static_cast<int>(k + 1));
        }
        SourceContents contents = collector.result();
        if (!contents.analyses.empty() || every)
            return contents;
    }
    return {};
}
