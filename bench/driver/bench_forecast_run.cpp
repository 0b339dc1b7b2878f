// One forecast from start-up to the end of the run, headless, every wait answered as the batch
// mode answers it (Enter at answer lines, "c" at menus and map keys), and the screen written
// as an indexed-colour PNG at each of the eight map waits. Run for the full-size layout on
// screen 12 and for the four-panel layout.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "forecast/driver/program.h"
#include "forecast/driver/working_folder.h"
#include "forecast/front_ends/png_image.h"
#include "forecast/services/virtual_pc.h"

namespace fs = std::filesystem;

namespace {

fs::path prepare_folder(const std::string& name, int map_layout) {
    const fs::path folder = fs::temp_directory_path() / ("kovra-bench-" + name);
    fs::remove_all(folder);
    make_working_folder(fs::path(SOURCE_ROOT) / "data", folder);
    std::ifstream in(folder / "KOVRA.d", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // The first line is the map layout.
    const size_t comma = text.find(',');
    const size_t end = text.find_first_of("\r\n", comma);
    text = text.substr(0, comma + 1) + std::to_string(map_layout) + text.substr(end);
    std::ofstream(folder / "KOVRA.d", std::ios::binary | std::ios::trunc) << text;
    return folder;
}

void run_forecast_batch(benchmark::State& state, int map_layout) {
    const fs::path folder = prepare_folder("layout" + std::to_string(map_layout), map_layout);
    int pictures = 0;
    for (auto _ : state) {
        VirtualPc pc;
        init_virtual_pc(pc);
        pc.files.directory = folder.string();
        pc.printer.destination = (folder / "KOVRA.PRN").string();
        int snapshot = 0;
        pc.front.wait_begins = [&](VirtualPc& p, WaitKind kind) {
            if (kind == WaitKind::answer_line) {
                return;
            }
            const fs::path file = folder / ("map-" + std::to_string(++snapshot) + ".png");
            std::string error;
            if (!write_indexed_png(file.string(), p.screen, &error)) {
                state.SkipWithError(error.c_str());
            }
        };
        pc.front.next_answer_line = [](VirtualPc&, std::string& answer) {
            answer.clear();
            return true;
        };
        pc.front.fetch_keys = [](VirtualPc& p, WaitKind) { p.keys.pending.push_back("c"); };
        const int status = run_kovra(pc, {});
        if (status != 0) {
            state.SkipWithError("the run did not end normally");
        }
        pictures = snapshot;
    }
    state.counters["pictures"] = pictures;
    fs::remove_all(folder);
}

void BM_forecast_full_size_screen12(benchmark::State& state) {
    run_forecast_batch(state, 1);
}
void BM_forecast_four_panels(benchmark::State& state) {
    run_forecast_batch(state, 4);
}

}  // namespace

BENCHMARK(BM_forecast_full_size_screen12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_forecast_four_panels)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
