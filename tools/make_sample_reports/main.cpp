// make_sample_reports ETA_TEXT STATION_TABLE OUTPUT: TTAA reports of the North American
// stations made from the Eta analysis of 1995-10-24 00 UTC, in a bulletin with CR LF line ends.
#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>

#include "command_line/tool_command_line.h"
#include "safe_output/safe_output.h"
#include "tools/make_sample_reports/sample_reports.h"

namespace {

const char* const USAGE = "usage: make_sample_reports ETA_ANALYSIS_TEXT STATION_TABLE OUTPUT\n";
constexpr CommandLineOption OPTIONS[] = {HELP_OPTION, VERSION_OPTION};

}  // namespace

int main(int argc, char** argv) {
    ParsedCommandLine parsed;
    if (const auto status =
            read_tool_command_line(argc, argv, OPTIONS, "make_sample_reports", USAGE, parsed))
        return *status;
    if (parsed.operands.size() != 3) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string& eta_text = parsed.operands[0];
    const std::string& station_table = parsed.operands[1];
    const std::string& output = parsed.operands[2];
    try {
        const EtaAnalysis eta = read_eta_analysis(eta_text);
        std::ostringstream out;
        // 240000 is day 24, 00:00 UTC, and has to agree with the 24 and 0 passed to ttaa_report
        // below.
        out << "USUS01 KWBC 240000\r\n";
        int reports = 0;
        for (const TableStation& station : read_station_table(station_table)) {
            // Skipped before any values are asked for, because eta_height_at refuses coordinates
            // outside the 53 x 45 grid.
            if (!is_north_american_station_on_grid(station)) {
                continue;
            }
            // Day 24 with winds in knots gives 24 + 50 = 74, then hour 00, so each report's time
            // group begins 7400.
            for (const std::string& line :
                 ttaa_report(station, values_at_500(eta, station), 24, 0)) {
                out << line << "\r\n";
            }
            // Counts stations, not lines, since one report may wrap over several.
            ++reports;
        }
        // The bulletin is held in memory until all reports are made, so an exception before this
        // leaves the output alone. With no station kept, the heading alone is written.
        write_whole_file(output, out.view());
        std::printf("wrote %s: %d TTAA reports\n", output.c_str(), reports);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_reports: %s\n", e.what());
        return 1;
    }
    return 0;
}
