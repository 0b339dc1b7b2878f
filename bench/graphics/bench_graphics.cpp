// Contouring one map (the heights' 50 levels and the vorticity's 16 on the 25 x 20 grid, on
// the 640 x 480 screen) and a whole printer dump of that screen into a spool file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "forecast/graphics/contour_plotter.h"
#include "forecast/graphics/map_geometry.h"
#include "forecast/graphics/printer_dump.h"

namespace {

MapGeometry bench_geometry() {
    MapGeometry g;
    g.grid_columns = 25;
    g.grid_rows = 20;
    g.frame_x1 = 120;
    g.frame_y1 = 50;
    g.frame_x2 = 552;
    g.frame_y2 = 392;
    for (int i = 1; i <= 25; ++i) g.grid_x[i] = 120.0f + 18 * (i - 1);
    for (int j = 1; j <= 20; ++j) g.grid_y[j] = 50.0f + 18 * (j - 1);
    return g;
}

void fill_fields(GridField& heights, GridField& vorticity) {
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) {
            double low = std::exp(-((i - 9.0) * (i - 9.0) + (j - 9.0) * (j - 9.0)) / 18.0);
            double ridge = std::exp(-(i - 19.0) * (i - 19.0) / 10.0) * (1 - j / 30.0);
            heights(i, j) = static_cast<float>(520 + 3.2 * j - 36 * low + 24 * ridge);
            vorticity(i, j) = static_cast<float>(9 + 0.3 * j + 17.4 * low - 9.6 * ridge);
        }
}

// Every cell lit: the most points a label can cost.
StrokeFonts solid_fonts() {
    StrokeFonts fonts;
    for (Glyph& g : fonts.digit_glyphs)
        for (auto& column : g.cells) column.fill(true);
    for (Glyph& g : fonts.letter_glyphs)
        for (auto& column : g.cells) column.fill(true);
    return fonts;
}

void start(VirtualPc& pc) {
    init_virtual_pc(pc);
    set_video_mode(pc, 12);
    set_world_window(pc, 0, 0, 837, 627);
}

void contour_map(VirtualPc& pc, const StrokeFonts& fonts, ContourState& state, const MapGeometry& g,
                 const GridField& heights, const GridField& vorticity) {
    static const std::vector<float> height_levels = [] {
        std::vector<float> v;
        for (int k = 0; k < 50; ++k) v.push_back(450.0f + 6 * k);
        return v;
    }();
    static const std::vector<float> vorticity_levels = [] {
        std::vector<float> v;
        for (int k = 0; k < 16; ++k) v.push_back(-2.0f + 2 * k);
        return v;
    }();
    float colour = 14;
    draw_contours(pc, fonts, state, heights, g.grid_columns, g.grid_rows, 1, 1, g.grid_x, g.grid_y,
                  50, height_levels, g.frame_x1, g.frame_x2, g.frame_y1, g.frame_y2, colour, 0, 1,
                  12);
    colour = 12;
    draw_contours(pc, fonts, state, vorticity, g.grid_columns, g.grid_rows, 1, 1, g.grid_x,
                  g.grid_y, 16, vorticity_levels, g.frame_x1, g.frame_x2, g.frame_y1, g.frame_y2,
                  colour, 1, 1, 12);
}

void BM_ContourHeightsAndVorticity(benchmark::State& s) {
    VirtualPc pc;
    start(pc);
    const StrokeFonts fonts = solid_fonts();
    ContourState state;
    const MapGeometry g = bench_geometry();
    GridField heights, vorticity;
    fill_fields(heights, vorticity);
    for (auto _ : s) {
        contour_map(pc, fonts, state, g, heights, vorticity);
        benchmark::DoNotOptimize(pc.screen.pixels.data());
    }
    s.counters["goal_ms"] = 1;
}
BENCHMARK(BM_ContourHeightsAndVorticity)->Unit(benchmark::kMicrosecond);

void BM_PrinterDumpOfTheFullScreen(benchmark::State& s) {
    const std::filesystem::path folder = std::filesystem::path(BUILD_ROOT) / "bench-graphics";
    std::filesystem::create_directories(folder);
    VirtualPc pc;
    start(pc);
    pc.files.directory = folder.string();
    const StrokeFonts fonts = solid_fonts();
    ContourState state;
    const MapGeometry g = bench_geometry();
    GridField heights, vorticity;
    fill_fields(heights, vorticity);
    contour_map(pc, fonts, state, g, heights, vorticity);
    reset_world_window(pc);
    PrinterDump dump;
    dump.screen_max_y = 479;
    for (auto _ : s) {
        std::filesystem::remove(folder / "KOVRA.PRN");
        dump_screen_to_printer(pc, dump, 12);
        close_everything(pc);  // the bytes reach the spool file inside the timing
    }
    std::filesystem::remove(folder / "KOVRA.PRN");
    s.counters["goal_ms"] = 20;
}
BENCHMARK(BM_PrinterDumpOfTheFullScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
