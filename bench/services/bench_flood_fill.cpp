// Flood fills on the 640 x 480 screen: the empty screen (one region of 307200 pixels), the
// same screen behind a comb of 320 one-pixel teeth (spans of one pixel, the fill's worst
// shape), and the fill of a menu button around its label.
#include <benchmark/benchmark.h>

#include <vector>

#include "forecast/services/virtual_pc.h"

namespace {

VirtualPc mode_12() {
    VirtualPc pc;
    init_virtual_pc(pc);
    set_video_mode(pc, 12);
    return pc;
}

void BM_FullScreenFill(benchmark::State& state) {
    VirtualPc pc = mode_12();
    int colour = 1;
    for (auto _ : state) {
        paint_region(pc, 320, 240, colour, 15);
        colour = colour == 1 ? 2 : 1;  // each fill repaints the whole screen
        benchmark::DoNotOptimize(pc.screen.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    state.counters["goal_ms"] = 2;
}
BENCHMARK(BM_FullScreenFill)->Unit(benchmark::kMillisecond);

void BM_CombFill(benchmark::State& state) {
    VirtualPc pc = mode_12();
    for (int x = 1; x < 640; x += 2) draw_line(pc, x, 1, x, 479, 15, SOLID_LINE);
    int colour = 1;
    for (auto _ : state) {
        paint_region(pc, 0, 0, colour, 15);
        colour = colour == 1 ? 2 : 1;
        benchmark::DoNotOptimize(pc.screen.pixels.data());
    }
}
BENCHMARK(BM_CombFill)->Unit(benchmark::kMillisecond);

void BM_ButtonFill(benchmark::State& state) {
    VirtualPc pc = mode_12();
    draw_box(pc, 50, 410, 90, 440, 15);
    set_colour(pc, 15);
    move_cursor(pc, 27, 8);
    put_text(pc, "Prnt", true);
    int colour = 8;
    for (auto _ : state) {
        paint_region(pc, 55, 420, colour, 15);
        colour = colour == 8 ? 7 : 8;
        benchmark::DoNotOptimize(pc.screen.pixels.data());
    }
}
BENCHMARK(BM_ButtonFill)->Unit(benchmark::kMicrosecond);

}  // namespace
