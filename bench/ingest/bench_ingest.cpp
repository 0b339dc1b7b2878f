// INGEST of the NAM GRIB 2 file (181 messages, Lambert grid 211) with --extend: every message
// opened, the 500 hPa height and wind decoded (JPEG 2000), interpolated, the missing corner
// filled and the balance block solved, the input file written. The goal is under 25 ms for
// the program started afresh (50 ms in one process, where each read's decoding process reads
// ecCodes' definition files anew); the counter goal_ms stands beside the time for comparison.
//   BM_ingest_nam_grib2          in one process, ecCodes' definitions already loaded
//   BM_ingest_nam_grib2_program  the INGEST program started afresh each time, as a user or a
//                                script runs it (ecCodes reads its definition files anew)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>

#include "ingest/ingest_run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double GOAL_MS = 50;
constexpr double PROGRAM_GOAL_MS = 25;

std::string source() {
    return (fs::path(SOURCE_ROOT) / "data" / "grib" / "fh.0012_tl.press_gr.awp211.grb2").string();
}

void BM_ingest_nam_grib2(benchmark::State& state) {
    const fs::path out = fs::temp_directory_path() / "ingest-bench.50R";
    const std::vector<std::string> args = {"--extend", source(), out.string()};
    for (auto _ : state) {
        std::ostringstream text, errors;
        if (run_ingest(args, text, errors) != 0) {
            state.SkipWithError(errors.str().c_str());
            break;
        }
    }
    state.counters["goal_ms"] = GOAL_MS;
    fs::remove(out);
}

void BM_ingest_nam_grib2_program(benchmark::State& state) {
    const fs::path out = fs::temp_directory_path() / "ingest-bench-program.50R";
    const std::string program = (fs::path(BUILD_ROOT) / "ingest" / "INGEST").string();
    std::string a0 = program, a1 = "--extend", a2 = source(), a3 = out.string();
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("INGEST did not run");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["goal_ms"] = PROGRAM_GOAL_MS;
    fs::remove(out);
}

}  // namespace

BENCHMARK(BM_ingest_nam_grib2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ingest_nam_grib2_program)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
