// VELDRIX and RAOB on 100 MB of rawinsonde reports, side by side with sed 's/=/;/g' on the
// same file. The reports are made up here: bulletins of TTAA (with their 925-hPa groups),
// TTBB and PPBB parts in the usual five-figure layout, some with the station number before the
// identifier, CR LF line ends. Each run is the whole command, started through the shell.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// 104,857,600 bytes. The file runs slightly past this, since it ends with a whole bulletin.
constexpr size_t REPORT_FILE_BYTES = 100u << 20;

// Owns a fresh temporary directory: made on construction, removed with everything in it on
// destruction. A failure to make it ends the program, as no benchmark can run without it.
struct BenchFolder {
    fs::path path;
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "filters-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so pattern must be writable and holds the
        // real name only after the call.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = pattern;
    }
    ~BenchFolder() {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// Zero-padded so that it always has five digits: 42 becomes "00042".
std::string group(std::mt19937& random) {
    char text[8];
    std::snprintf(text, sizeof text, "%05u", static_cast<unsigned>(random() % 100000));
    return text;
}

// Appends one bulletin of a station's TTAA, TTBB and PPBB parts.
void append_bulletin(std::string& out, std::mt19937& random, unsigned station) {
    char text[160];
    std::snprintf(text, sizeof text, "\x01\r\n%03u \r\nUSUS%02u KWBC 061200\r\n", station % 1000,
                  station % 100);
    out += text;
    // Drawn once per bulletin, about one in three, so the TTAA and PPBB parts either both carry
    // the number in front or both lack it. The TTBB part never does.
    std::string lead = random() % 3 == 0 ? std::to_string(station) + " " : "";
    std::snprintf(text, sizeof text,
                  "%sTTAA  56121 %05u 99013 08642 30503 00195 10258 34010 92839 06869\r\n",
                  lead.c_str(), station);
    out += text;
    out += "01021 85530 " + group(random) + " " + group(random) + " 70125 " + group(random) + " " +
           group(random) + " 50579 " + group(random) + " " + group(random) + " 40746\r\n";
    for (int line = 0; line < 2; ++line) {
        for (int g = 0; g < 11; ++g) {
            out += group(random);
            // The eleventh group closes the line, so the two lines hold 22 groups.
            out += g < 10 ? " " : "\r\n";
        }
    }
    out += "41314 31313 44108 81106=\r\n";
    std::snprintf(text, sizeof text, "TTBB  56128 %05u 00013 08642 11004 10458 22963 08458\r\n",
                  station);
    out += text;
    for (int g = 0; g < 11; ++g) {
        out += group(random);
        out += g < 10 ? " " : "=\r\n";
    }
    std::snprintf(text, sizeof text, "%sPPBB  56120 %05u 90012 18010 22012 24014=\r\n",
                  lead.c_str(), station);
    out += text;
}

// Makes the file on the first call and hands out the same path afterwards, so all the benchmarks
// read the same bytes. The static folder lives until the program exits, and the file is closed
// before its path is returned.
const fs::path& report_file() {
    static BenchFolder folder;
    static fs::path path;
    if (path.empty()) {
        path = folder.path / "reports.txt";
        std::ofstream file(path, std::ios::binary);
        // The fixed seed gives repeated runs of one build the same reports.
        std::mt19937 random(1993);
        std::string bulletin;
        size_t written = 0;
        for (unsigned station = 70000; written < REPORT_FILE_BYTES; ++station) {
            bulletin.clear();
            // Keeps the number at five digits: the count starts at 70000, which gives 80000,
            // climbs to 99999 and then wraps to 70000.
            append_bulletin(bulletin, random, 70000 + station % 30000);
            file.write(bulletin.data(), static_cast<std::streamsize>(bulletin.size()));
            written += bulletin.size();
        }
    }
    return path;
}

// Shortest time of each command by name, filled by run_command and read again by main for the
// closing table.
std::map<std::string, double> best_seconds;

// Times each run by the wall clock, the start of the shell included, and hands the time over
// itself. Its benchmarks must therefore be registered with UseManualTime. The name is the key in
// best_seconds, and "sed" is the one the others are compared with.
void run_command(benchmark::State& state, const std::string& name, const std::string& command) {
    const fs::path& in = report_file();
    std::string full = command + " > /dev/null 2>&1";
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int status = std::system(full.c_str());
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            state.SkipWithError(("command failed: " + command).c_str());
            // Leaves before the rates are set, so a failed command shows no throughput.
            return;
        }
        state.SetIterationTime(seconds);
        auto best = best_seconds.find(name);
        if (best == best_seconds.end() || seconds < best->second) {
            best_seconds[name] = seconds;
        }
    }
    // Counts the bytes of the input file, not of what a command writes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(in)));
    // The programs must beat sed on the same file (sed runs first).
    auto sed = best_seconds.find("sed");
    // Without a sed time, as when a filter leaves that benchmark out, there is no ratio to show.
    // If sed takes 0.6 s and a program 0.2 s, the counter reads 3.
    if (name != "sed" && sed != best_seconds.end() && best_seconds.count(name)) {
        state.counters["times_faster_than_sed"] = sed->second / best_seconds[name];
        state.counters["goal_min_times_faster_than_sed"] = 1;
    }
}

// Lets the shell take a path with blanks as one word. The path must not contain a single quote
// itself.
std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

void BM_veldrix(benchmark::State& state) {
    fs::path in = report_file();
    // The output goes beside the input, in the temporary folder, and is removed with it.
    run_command(state, "VELDRIX",
                std::string("'") + VELDRIX_PROGRAM + "' " + quoted(in) + " " +
                    quoted(in.parent_path() / "veldrix.txt"));
}

void BM_raob_semicolons(benchmark::State& state) {
    fs::path in = report_file();
    run_command(state, "RAOB /S",
                std::string("'") + RAOB_PROGRAM + "' " + quoted(in) + " " +
                    quoted(in.parent_path() / "raob.txt") + " /S");
}

void BM_sed(benchmark::State& state) {
    fs::path in = report_file();
    run_command(state, "sed",
                "sed 's/=/;/g' " + quoted(in) + " > " + quoted(in.parent_path() / "sed.txt"));
}

// Benchmarks run in the order they are registered, so sed must stay first for the others to find
// its time.
BENCHMARK(BM_sed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_veldrix)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_raob_semicolons)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

// Written out in place of BENCHMARK_MAIN so that a summary can follow the runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto sed = best_seconds.find("sed");
    if (sed != best_seconds.end()) {
        std::printf(
            "\nBest of each, 100 MB of reports (sed time / program time, above 1 is faster):\n");
        // The map goes by name with capitals first, so sed comes last, with a ratio of 1.00.
        for (const auto& [name, seconds] : best_seconds) {
            std::printf("  %-8s %7.3f s   %.2f\n", name.c_str(), seconds, sed->second / seconds);
        }
    }
    benchmark::Shutdown();
    return 0;
}
