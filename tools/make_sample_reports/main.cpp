// make_sample_reports ETA_TEXT STATION_TABLE OUTPUT: TTAA reports of the North American
// stations made from the Eta analysis of 1995-10-24 00 UTC, in a bulletin with CR LF line ends.
#include <cstdio>
#include <exception>
#include <sstream>

#include "safe_output/safe_output.h"
#include "tools/make_sample_reports/sample_reports.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_sample_reports ETA_ANALYSIS_TEXT STATION_TABLE OUTPUT\n");
        return 2;
    }
    try {
        const EtaAnalysis eta = read_eta_analysis(argv[1]);
        std::ostringstream out;
        out << "USUS01 KWBC 240000\r\n";
        int reports = 0;
        for (const TableStation& station : read_station_table(argv[2])) {
            if (!is_north_american_station_on_grid(station)) {
                continue;
            }
            for (const std::string& line :
                 ttaa_report(station, values_at_500(eta, station), 24, 0)) {
                out << line << "\r\n";
            }
            ++reports;
        }
        write_whole_file(argv[3], out.view());
        std::printf("wrote %s: %d TTAA reports\n", argv[3], reports);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_reports: %s\n", e.what());
        return 1;
    }
    return 0;
}
