// VERIFY of the whole January 1996 series (31 analyses, 30 forecasts, 84 pairs scored, the
// skill chart and 84 error maps written as PNG). The goal is well under a second a series;
// the counter goal_ms stands beside the time for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#ifdef HEMISPHERE_CASE
#include "tests/support/companion_fixture.h"
#endif
#include "verification/verify_run.h"

namespace fs = std::filesystem;

namespace {

constexpr double GOAL_MS = 1000;  // a whole series, maps included

// VERIFY run with args at every iteration, beside the goal.
void time_verify(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        std::ostringstream text, errors;
        if (run_verify(args, fs::path(BUILD_ROOT) / "verification" / "VERIFY", text, errors) != 0) {
            state.SkipWithError(errors.str().c_str());
            break;
        }
    }
    state.counters["goal_ms"] = GOAL_MS;
}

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
    time_verify(state, args);
    fs::remove_all(out);
}

#ifdef HEMISPHERE_CASE
// VERIFY --domain hemisphere on 30 cases: a series of 30 initial times, each with a companion
// made by ncgen (a wave-4 trough on heights falling to the pole, as a field of no winds is
// balanced). Skipped where ncgen is absent.
void BM_verify_hemisphere_30_cases(benchmark::State& state) {
    const fs::path work = fs::temp_directory_path() / "verify-bench-hemisphere";
    fs::remove_all(work);
    const fs::path series = work / "series";
    fs::create_directories(series);
    const fs::path root = SOURCE_ROOT;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(root / "data" / "verify" / "1996-01")) {
        if (entry.path().extension() != ".50R")
            continue;
        fs::copy_file(entry.path(), series / entry.path().filename());
        const std::string name = entry.path().stem().string();
        CompanionFixture fixture;
        fixture.year = 1996, fixture.month = std::stoi(name.substr(0, 2));
        fixture.day = std::stoi(name.substr(2, 2)), fixture.hour = std::stoi(name.substr(4, 2));
        fixture.rows = 37, fixture.columns = 144;  // 2.5 degrees
        fixture.wave_m = 80, fixture.winds = false;
        if (!write_companion_fixture(series / (name + ".hemisphere.nc"), fixture)) {
            state.SkipWithError("ncgen (netcdf-bin) is not installed");
            return;
        }
    }
    const std::vector<std::string> args = {"--settings", (root / "data" / "KOVRA.d").string(),
                                           "--geometry", (root / "data" / "BARODATA.D").string(),
                                           "--out",      (work / "out").string(),
                                           "--domain",   "hemisphere",
                                           "--year",     "1996",
                                           "--series",   series.string()};
    time_verify(state, args);
    fs::remove_all(work);
}

#endif

}  // namespace

#ifdef HEMISPHERE_CASE
BENCHMARK(BM_verify_hemisphere_30_cases)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_verify_january_1996_series)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
