// Whole KOVRA processes, as a script runs them: `KOVRA --batch` on the bundled sample in a
// working folder made by `KOVRA --init`, with every picture (--snapshots), also with the fields
// (--export), and with neither. Each run starts a fresh process and waits for it to end, so
// loading the program and its libraries, reading the files and writing every output count;
// the output folders are removed between runs, outside the timing. The figure is the median of
// the runs (median_ms), beside the goal (goal_ms) where there is one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double GOAL_MS = 10;  // a batch run with all its pictures
constexpr int RUNS = 61;

// Runs KOVRA with args in folder, its output to /dev/null; false when it fails to end well.
bool run_kovra(const fs::path& folder, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = KOVRA_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null < 0 || chdir(folder.c_str()) != 0)
            _exit(126);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const fs::path& working_folder() {
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("bench-kovra-" + std::to_string(getpid()));
        fs::remove_all(f);
        if (!run_kovra(fs::temp_directory_path(), {"--init", f.string()})) {
            std::fprintf(stderr, "KOVRA --init %s failed\n", f.c_str());
            std::exit(1);
        }
        return f;
    }();
    return folder;
}

void run_batch(benchmark::State& state, const std::vector<std::string>& outputs, double goal) {
    const fs::path& folder = working_folder();
    std::vector<std::string> args = {"--batch"};
    for (const std::string& o : outputs) {
        args.push_back("--" + o);
        args.push_back(o);
    }
    std::vector<double> times;
    for (auto _ : state) {
        for (const std::string& o : outputs) fs::remove_all(folder / o);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = run_kovra(folder, args);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("KOVRA did not end normally");
            break;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
    }
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["fastest_ms"] = times.front();
    if (goal > 0)
        state.counters["goal_ms"] = goal;
    if (std::find(outputs.begin(), outputs.end(), "snapshots") != outputs.end()) {
        int pictures = 0;
        for (const auto& entry : fs::directory_iterator(folder / "snapshots"))
            pictures += entry.path().extension() == ".png";
        state.counters["pictures"] = pictures;
    }
}

void BM_kovra_batch_with_pictures(benchmark::State& state) {
    run_batch(state, {"snapshots"}, GOAL_MS);
}
void BM_kovra_batch_with_pictures_and_export(benchmark::State& state) {
    run_batch(state, {"snapshots", "export"}, 0);
}
void BM_kovra_batch_alone(benchmark::State& state) {
    run_batch(state, {}, 0);
}

}  // namespace

BENCHMARK(BM_kovra_batch_with_pictures)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(RUNS);
BENCHMARK(BM_kovra_batch_with_pictures_and_export)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(RUNS);
BENCHMARK(BM_kovra_batch_alone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(RUNS);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(working_folder(), ignored);
    return 0;
}
