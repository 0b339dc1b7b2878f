/*
 * Turns the input into records in one pass, with each report found giving at most one output line.
 * A line that starts a report becomes a working line, which is filtered by hour, lengthened from
 * the lines after it, searched for its 500-hPa group and decoded. Continuations come from the same
 * reader as the outer loop, so a line taken as one is not scanned for a start of its own. Unusable
 * reports are skipped, while read and write failures end the run by exception.
 */
#include "converter/convert_reports.h"

#include "converter/file_error.h"
#include "converter/report_decoding.h"

#include <cerrno>

namespace {

// The next input line; false at the end of the input. A read failure is an error.
bool next_input_line(ConverterRun& run, std::string& line) {
    if (read_text_line(run.input, line)) {
        return true;
    }
    if (run.input.failed) {
        throw file_error("cannot read the input file", run.input_path, run.input.error_number);
    }
    line.clear();  // past the end a read gives an empty line
    return false;
}

}  // namespace

void write_console_line(std::FILE* console, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), console);
    std::fputs("\r\n", console);
}

void convert_reports(ConverterRun& run) {
    std::string line;
    std::string continuation;
    line.reserve(MAX_TEXT_LINE);
    continuation.reserve(MAX_TEXT_LINE);
    while (next_input_line(run, line)) {
        std::optional<std::string> working = start_working_line(clean_scan_line(line));
        if (!working) {
            continue;
        }
        UpperAirRecord record;
        // The announcement comes before the hour and group checks, so the console also names
        // stations that get no record.
        record.station_number = report_station(*working);
        std::string announcement = "Processing station ";
        announcement += record.station_number;
        announcement += "...";
        write_console_line(run.console, announcement);

        StationPosition position = lookup_station(run.station_table, record.station_number);
        if (!hour_passes(run.hour_window, report_hour(*working))) {
            continue;
        }
        for (int i = 0; i < 2 && !report_ended(*working); ++i) {
            // The result can be ignored: at the end of the input continuation is empty and adds
            // only a blank.
            next_input_line(run, continuation);
            append_continuation(*working, continuation);
        }
        // The group is a view into working, which must stay unchanged until decode_500_group has
        // copied the fields.
        const std::optional<std::string_view> group = find_500_group(*working);
        if (position.elevation_text.empty() || !group) {
            continue;  // a station not in the table, or a report without 500-hPa data
        }
        decode_500_group(*group, record);
        record.latitude_text = std::move(position.latitude_text);
        record.longitude_text = std::move(position.longitude_text);
        record.elevation_text = std::move(position.elevation_text);
        if (holds_separator(record)) {
            // A "," would split the record into more fields than a reader expects.
            if (run.errors != nullptr) {
                std::fprintf(run.errors,
                             "process: \"%s\": station \"%s\": a \",\" in the station number "
                             "or in its station table position; no record written\n",
                             run.input_path.c_str(), record.station_number.c_str());
            }
            continue;
        }
        // Cleared so that a failure without a system error does not report a stale cause.
        errno = 0;
        if (!write_text_line(run.output, format_record(record))) {
            throw file_error("cannot write the output file", run.output_path, errno);
        }
    }
}
