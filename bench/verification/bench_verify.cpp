// VERIFY of the whole January 1996 series (31 analyses, 30 forecasts, 84 pairs scored, the
// skill chart and 84 error maps written as PNG). The goal is well under a second a series;
// the counter goal_ms stands beside the time for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "verification/verify_run.h"

namespace fs = std::filesystem;

namespace {

constexpr double GOAL_MS = 1000;  // a whole series, maps included

void BM_verify_january_1996_series(benchmark::State& state) {
    const fs::path out = fs::temp_directory_path() / "verify-bench";
    fs::remove_all(out);
    const fs::path root = SOURCE_ROOT;
    const std::vector<std::string> args = {
        "--settings",  (root / "data" / "KOVRA.d").string(),
        "--geometry",  (root / "data" / "BARODATA.D").string(),
        "--out",       out.string(),
        "--leave-out", "011412Z",
        "--series",    (root / "data" / "verify" / "1996-01").string()};
    for (auto _ : state) {
        std::ostringstream text, errors;
        if (run_verify(args, fs::path(BUILD_ROOT) / "verification" / "VERIFY", text, errors) != 0) {
            state.SkipWithError(errors.str().c_str());
            break;
        }
    }
    state.counters["goal_ms"] = GOAL_MS;
    fs::remove_all(out);
}

}  // namespace

BENCHMARK(BM_verify_january_1996_series)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
