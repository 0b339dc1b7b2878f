#include "analysis/upper_air_records.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "analysis/analysis_error.h"
#include "safe_input/safe_input.h"

namespace {

constexpr int RECORD_FIELDS = 10;
// A record is some fifty characters; a longer line is no record, and the bound keeps a file of
// one endless line (a device, a wrong file) from filling the memory.
constexpr size_t MAX_RECORD_LINE = 255;

enum class LineRead { line, end, too_long };

// The next line up to its line feed, a carriage return before it dropped; a last line without
// a line feed is a line too. Never more than MAX_RECORD_LINE characters are kept.
LineRead read_record_line(std::FILE* in, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::getc(in)) != EOF && c != '\n') {
        if (line.size() > MAX_RECORD_LINE) {
            return LineRead::too_long;  // MAX_RECORD_LINE characters and a CR are already kept
        }
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.size() > MAX_RECORD_LINE) {
        return LineRead::too_long;
    }
    return c == EOF && line.empty() ? LineRead::end : LineRead::line;
}

// Empty fields are kept, so "a,,b" gives three and a comma at the end adds an empty one. The field
// count check relies on this.
std::vector<std::string> split_fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        // Without a further comma the length is huge, and substr cuts it at the end of the line.
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// Strips blanks only; a tab stays and makes a number unreadable.
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// A number written in the records: an optional sign, digits, a point, an exponent. Texts that
// the number parser takes for no finite value ("nan", "-nan", "inf", "infinity", any case) come
// back as such, for the caller to tell apart from the words that are no number at all.
std::optional<double> parse_number(const std::string& field) {
    std::string text = trimmed(field);
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const char* begin = text.data();
    // std::from_chars takes a leading minus but no plus, so the plus is stepped over.
    if (*begin == '+') {
        ++begin;
    }
    auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // The number must fill the whole text: "45.2N" stops at the N and is refused. A value too
    // large for a double is refused too.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Compares text, not numbers, so "-99.90" does not match. All fields must match, which lets a
// record with single -99.9 values pass as data.
bool is_end_of_data(const std::vector<std::string>& fields) {
    for (const std::string& field : fields) {
        if (trimmed(field) != "-99.9") {
            return false;
        }
    }
    return true;
}

}  // namespace

RecordsFile read_upper_air_records(const std::string& path) {
    InputFile input = open_input_file(path, InputKinds::regular_files_and_pipes);
    if (input.file == nullptr) {
        throw AnalysisError(path +
                            (input.opened ? ": cannot read the records file: "
                                          : ": cannot open the records file: ") +
                            input.cause);
    }
    std::FILE* in = input.file.get();
    RecordsFile file;
    file.path = path;
    std::string line;
    int line_number = 0;
    bool ended = false;
    LineRead read = LineRead::line;
    while ((read = read_record_line(in, line)) != LineRead::end) {
        ++line_number;
        std::string where = path + ": line " + std::to_string(line_number) + ": ";
        if (read == LineRead::too_long) {
            throw AnalysisError(where + "malformed record: longer than " +
                                std::to_string(MAX_RECORD_LINE) + " characters");
        }
        if (trimmed(line).empty()) {
            continue;
        }
        if (ended) {
            throw AnalysisError(where + "a record after the end-of-data line");
        }
        std::vector<std::string> fields = split_fields(line);
        if (static_cast<int>(fields.size()) != RECORD_FIELDS) {
            throw AnalysisError(where + "malformed record: " + std::to_string(fields.size()) +
                                " fields where a record has " + std::to_string(RECORD_FIELDS));
        }
        if (is_end_of_data(fields)) {
            ended = true;
            continue;
        }
        StationReport report;
        report.station = trimmed(fields[0]);
        std::optional<double> latitude = parse_number(fields[1]);
        std::optional<double> longitude = parse_number(fields[2]);
        report.position_text = trimmed(fields[1]) + "," + trimmed(fields[2]);
        if (report.station.empty() || !latitude || !longitude) {
            throw AnalysisError(where + "malformed record: station position '" +
                                report.position_text + "' is not a latitude and longitude");
        }
        report.position_known = std::isfinite(*latitude) && std::isfinite(*longitude);
        if (report.position_known &&
            (*latitude < -90 || *latitude > 90 || *longitude < -360 || *longitude > 360)) {
            throw AnalysisError(where + "malformed record: station position '" +
                                report.position_text + "' is not a latitude and longitude");
        }
        if (report.position_known) {
            report.latitude = *latitude;
            report.longitude_west = *longitude;
        }
        report.height_text = trimmed(fields[4]);
        std::optional<double> dam = parse_number(fields[4]);
        if (dam && std::isfinite(*dam)) {
            report.height_m = *dam * 10.0;
        }
        report.line_number = line_number;
        file.reports.push_back(report);
    }
    if (std::ferror(in)) {
        throw AnalysisError(path + ": cannot read the records file: " + std::strerror(errno));
    }
    if (!ended) {
        throw AnalysisError(path +
                            ": the records file ends without its end-of-data line "
                            "(-99.9,...): it was cut short");
    }
    return file;
}

std::vector<StationReport> last_report_per_station(const std::vector<StationReport>& reports) {
    std::map<std::string, size_t> slot;
    std::vector<StationReport> kept;
    for (const StationReport& report : reports) {
        // kept.size() is the slot a new station would take; for a known one the stored slot stays.
        // Reports A1, B1, A2 thus give A2, B1.
        auto [it, inserted] = slot.try_emplace(report.station, kept.size());
        if (inserted) {
            kept.push_back(report);
        } else {
            kept[it->second] = report;
        }
    }
    return kept;
}
