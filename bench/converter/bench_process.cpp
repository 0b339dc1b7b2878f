// Throughput of `process` on 10,000 real-looking TTAA reports with the bundled station table,
// which is read afresh for every report; and of one station lookup on its own.
#include "converter/process_run.h"
#include "converter/station_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string TABLE = std::string(SOURCE_ROOT) + "/data/world.stn";
constexpr int REPORTS = 10000;

// Station numbers of the bundled table, in table order.
std::vector<std::string> table_stations() {
    std::ifstream table(TABLE, std::ios::binary);
    std::vector<std::string> stations;
    std::string line;
    while (std::getline(table, line, '\n')) {
        // The number sits in characters 6 to 10, so a shorter line cannot hold one and is passed
        // over.
        if (line.size() >= 10) {
            stations.push_back(line.substr(5, 5));
        }
    }
    return stations;
}

// A file of reports in three lines each, from stations spread over the whole table.
std::string make_report_file() {
    const std::vector<std::string> stations = table_stations();
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench-process-reports.txt").string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    char line[128];
    for (int i = 0; i < REPORTS; ++i) {
        // 7919 is prime, so the steps visit every station before repeating unless the count is a
        // multiple of it. With 1000 stations, i = 1 and 2 pick entries 919 and 838. The table must
        // yield at least one station, as the count is the divisor.
        const std::string& station = stations[(static_cast<size_t>(i) * 7919) % stations.size()];
        // A new bulletin heading opens every 25 reports, 400 in the whole file; its number stays
        // within 100 to 999, always three digits.
        if (i % 25 == 0) {
            out << "\x01\r\n" << (100 + i % 900) << " \r\nUSUS01 KWBC 060000\r\n";
        }
        std::snprintf(line, sizeof line,
                      "TTAA 56001 %s 99019 24856 09012 00136 24456 09515 92808 20456\r\n",
                      station.c_str());
        out << line;
        // The ranges keep every group at five digits while varying them: i = 7 gives 50547, 11507
        // and 03507.
        std::snprintf(
            line, sizeof line,
            "10521 85521 16856 13020 70141 05857 18522 50%03d %03d%02d %03d%02d 40750\r\n",
            540 + i % 50, 101 + (i % 40) * 2, i % 99, (i % 72) * 5, i % 100);
        out << line;
        out << "23165 26541 30958 38564 26552 25083 47162 26557 20230 56964 26555=\r\n";
    }
    return path;
}

void BM_ProcessReports(benchmark::State& state) {
    // Built before the loop, so making the input is not timed.
    const std::string input = make_report_file();
    const std::string output =
        (std::filesystem::temp_directory_path() / "bench-process-out.txt").string();
    std::FILE* console = std::fopen("/dev/null", "wb");
    for (auto _ : state) {
        const int status = run_process({input, output, "00"}, TABLE, console, stderr);
        if (status != 0) {
            state.SkipWithError("process failed");
            break;
        }
    }
    std::fclose(console);
    // Counts reports, not runs, which makes the printed rate reports per second and comparable
    // with the goal counter.
    state.SetItemsProcessed(state.iterations() * REPORTS);
    // Only shown beside the measured rate; nothing here fails when the goal is missed.
    state.counters["goal_min_items_per_second"] = 10000;  // reports
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}
BENCHMARK(BM_ProcessReports)->Unit(benchmark::kMillisecond);

void BM_LookupStation(benchmark::State& state) {
    // Made once outside the loop, so only the lookup is measured.
    StationTable table = make_station_table(TABLE);
    for (auto _ : state) {
        // Keeps the compiler from dropping a lookup whose result is not used.
        benchmark::DoNotOptimize(lookup_station(table, "72201"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupStation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
