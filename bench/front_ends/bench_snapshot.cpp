// Writing snapshots: a 640 x 480 screen of map-like content as an indexed PNG (the goal is
// under 5 ms), the whole snapshot with its text, and reading a reference picture back.
// Snapshots are new files; replacing an existing file costs about 2 ms more on ext4, which
// flushes a file's data when it is truncated or renamed over (bench_replace_indexed_png).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "forecast/front_ends/png_image.h"
#include "forecast/front_ends/snapshot.h"
#include "tests/support/png_reader/png_reader.h"

namespace {

// Contour-like curves, a grid of dots and some text cells: about what a map screen holds.
Framebuffer map_like_screen(int width, int height) {
    Framebuffer screen{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
    for (int level = 0; level < 12; ++level)
        for (int x = 0; x < width; ++x) {
            const int y =
                static_cast<int>(height / 2 + std::sin(x * 0.02 + level) * height / 3 + level * 9) %
                height;
            screen.at(x, y) = static_cast<uint8_t>(level % 15 + 1);
        }
    for (int y = 10; y < height; y += 24)
        for (int x = 10; x < width; x += 24) screen.at(x, y) = 15;
    return screen;
}

std::string scratch_path(const char* leaf) {
    const auto folder = std::filesystem::temp_directory_path() / "bench_snapshot";
    std::filesystem::create_directories(folder);
    return (folder / leaf).string();
}

void bench_write_indexed_png(benchmark::State& state) {
    const Framebuffer screen = map_like_screen(640, static_cast<int>(state.range(0)));
    const auto folder = std::filesystem::path(scratch_path("fresh"));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string error;
    long number = 0;
    for (auto _ : state) {
        const std::string path = (folder / (std::to_string(++number) + ".png")).string();
        if (!write_indexed_png(path, screen, &error, picture_palette(screen)))
            state.SkipWithError(error.c_str());
    }
    state.SetLabel(std::to_string(std::filesystem::file_size(folder / "1.png")) + " bytes");
    if (state.range(0) == 480)
        state.counters["goal_ms"] = 5;
    std::filesystem::remove_all(folder);
}
BENCHMARK(bench_write_indexed_png)->Arg(480)->Arg(350)->Arg(200)->Unit(benchmark::kMillisecond);

void bench_replace_indexed_png(benchmark::State& state) {
    const Framebuffer screen = map_like_screen(640, 480);
    const std::string path = scratch_path("screen.png");
    std::string error;
    for (auto _ : state)
        if (!write_indexed_png(path, screen, &error))
            state.SkipWithError(error.c_str());
}
BENCHMARK(bench_replace_indexed_png)->Unit(benchmark::kMillisecond);

void bench_write_snapshot(benchmark::State& state) {
    VirtualPc pc;
    init_virtual_pc(pc);
    set_video_mode(pc, 12);
    pc.screen = map_like_screen(640, 480);
    put_text(pc, "36 HOUR FORECAST", true);
    const std::string folder = scratch_path("snapshots");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string error;
    int number = 0;
    for (auto _ : state) {
        SnapshotFiles files;
        if (!prepare_snapshot(pc, folder, ++number, "key", files, &error) ||
            !write_snapshot_files(files, &error))
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(bench_write_snapshot)->Unit(benchmark::kMillisecond);

void bench_read_indexed_png(benchmark::State& state) {
    const std::string path = scratch_path("reference.png");
    write_indexed_png(path, map_like_screen(640, 480), nullptr);
    Framebuffer back;
    std::string error;
    for (auto _ : state)
        if (!read_indexed_png(path, back, &error))
            state.SkipWithError(error.c_str());
}
BENCHMARK(bench_read_indexed_png)->Unit(benchmark::kMillisecond);

void bench_render_text_screen(benchmark::State& state) {
    VirtualPc pc;
    init_virtual_pc(pc);
    for (int row = 0; row < 24; ++row)
        put_text(pc, "FILES AVAILABLE FOR BAROTROPIC MODEL INPUT  0315.50R 1024.50R", true);
    for (auto _ : state) benchmark::DoNotOptimize(render_text_screen(pc.text));
}
BENCHMARK(bench_render_text_screen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
