// ANALYZE on a dense network: 10,000 stations spread over the grid and its margin on a smooth
// 500 hPa pattern, 1 % of them with gross height errors of 250 to 600 m, read from a records
// file and analysed to an input file as the program does it. The goal is under 0.5 s; the
// same network of 50,000 stations under 1 s, and 40,000 at most 5 times 10,000 (the counter
// ratio beside goal_max_ratio).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "analysis/analysis_run.h"
#include "model_grid/grid_projection.h"

namespace {

constexpr int STATIONS = 10000;
constexpr double GOAL_SECONDS = 0.5;

// The fixed seed makes each call draw the same sequence, so runs are comparable and a smaller
// network is the first part of a larger one. The file is closed when out goes out of scope, before
// a caller reads it.
std::string make_records(const std::filesystem::path& path, int stations = STATIONS) {
    std::mt19937 random(1995);
    std::uniform_real_distribution<double> column(-1, 27), row(-1, 22), error(250, 600);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const double pi = std::acos(-1.0);
    char line[128];
    for (int n = 0; n < stations; ++n) {
        grid_projection::LatLon at = grid_projection::grid_to_latlon({column(random), row(random)});
        // At 45 N and 87.5 W the latitude term gives 5900 - 240 = 5660 m and both wave factors are
        // 1, so the height is 5750 m.
        double height = 5900.0 - 12.0 * (at.lat_deg - 25.0) +
                        90.0 * std::sin(2 * pi * (at.lon_deg + 100.0) / 50.0) *
                            std::cos(pi * (at.lat_deg - 45.0) / 60.0);
        // Stations 50, 250, 450 and so on are made too low, 150, 350 and so on too high: among
        // 10,000 stations, 50 of each sign.
        if (n % 100 == 50) {
            height += (n % 200 == 50 ? -1 : 1) * error(random);
        }
        // Longitude is written positive to the west and height in tens of metres, 5750 m as 575.0.
        // The clamp can shorten a gross error: 5900 m raised by 400 m is written as 605.0, not
        // 630.0.
        std::snprintf(line, sizeof line, "%d,%.2f,%.2f,100,%.1f,-11,-26,265,29,0\r\n", 100000 + n,
                      at.lat_deg, -at.lon_deg, std::clamp(height, 4700.0, 6050.0) / 10);
        out << line;
    }
    out << "-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9\r\n";
    return path.string();
}

void BM_Analyze10000StationsWithGrossErrors(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path();
    const std::string records = make_records(folder / "bench-analyze-records.txt");
    const std::string output = (folder / "bench-analyze-out.50R").string();
    std::string console;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (run_analyze({records, output}, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        console = out.str();
    }
    state.counters["goal_s"] = GOAL_SECONDS;
    state.counters["stations"] = STATIONS;
    std::size_t at = console.find("rejected ");
    // Nine is the length of the searched word with its space, and stoi stops at the first
    // character after the number. If the word is not found, as when the first run fails and
    // console stays empty, the counter is -1.
    state.counters["rejected"] = at == std::string::npos ? -1 : std::stoi(console.substr(at + 9));
    std::filesystem::remove(records);
    std::filesystem::remove(output);
}
BENCHMARK(BM_Analyze10000StationsWithGrossErrors)->Unit(benchmark::kMillisecond)->Iterations(3);

// Only run_analyze lies between the two clock readings, so making the records and removing the
// files do not count. A failed run gives -1, which a steady clock difference cannot be.
double seconds_to_analyze(int stations) {
    const auto folder = std::filesystem::temp_directory_path();
    const std::string records = make_records(folder / "bench-analyze-many.txt", stations);
    const std::string output = (folder / "bench-analyze-many.50R").string();
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    const int status = run_analyze({records, output}, out, err);
    const auto end = std::chrono::steady_clock::now();
    std::filesystem::remove(records);
    std::filesystem::remove(output);
    return status == 0 ? std::chrono::duration<double>(end - start).count() : -1;
}

void BM_Analyze50000Stations(benchmark::State& state) {
    for (auto _ : state) {
        const double s = seconds_to_analyze(50000);
        if (s < 0) {
            state.SkipWithError("ANALYZE failed");
            break;
        }
        state.SetIterationTime(s);
    }
    state.counters["goal_s"] = 1.0;
}
BENCHMARK(BM_Analyze50000Stations)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_AnalyzeGrowth10000To40000(benchmark::State& state) {
    double ratio = 0;
    // Four times the stations take about 4 times as long if the work grows linearly and 16 times
    // if it grows with the square, so a limit of 5 leaves little room above linear growth.
    for (auto _ : state) ratio = seconds_to_analyze(40000) / seconds_to_analyze(10000);
    state.counters["ratio"] = ratio;
    state.counters["goal_max_ratio"] = 5;
}
BENCHMARK(BM_AnalyzeGrowth10000To40000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
