// paint_region: flood fill up to a border colour.
//
// The region is every pixel reachable from the start pixel through its four neighbours without
// crossing a pixel of the border colour, inside the clip rectangle (the viewport while one is
// set). Pixels of any other colour, the fill colour included, belong to the region, so a second
// fill in another colour repaints the whole region. The fill works span by span with a stack of
// its own (no recursion): a span is widened left and right as far as the region goes, painted,
// and the rows above and below it are searched for the start of every run of region pixels,
// each pushed as a seed. A map of visited pixels keeps every pixel to one visit.
#include <vector>

#include "screen_access.h"
#include "virtual_pc.h"

void paint_region(VirtualPc& pc, float x, float y, int fill, int border) {
    uint8_t paint = screen_colour(pc, fill, "paint_region");
    uint8_t edge = screen_colour(pc, border, "paint_region");
    const ClipRect clip = clip_rect(pc);
    long start_x = pixel_x(pc, x), start_y = pixel_y(pc, y);
    if (!clip.contains(start_x, start_y)) return;
    Framebuffer& fb = pc.screen;
    if (fb.at(static_cast<int>(start_x), static_cast<int>(start_y)) == edge) return;

    const int width = fb.width;
    std::vector<uint8_t> visited(fb.pixels.size(), 0);
    auto open = [&](int px, int py) {
        size_t i = static_cast<size_t>(py) * width + px;
        return !visited[i] && fb.pixels[i] != edge;
    };
    struct Seed {
        int x, y;
    };
    std::vector<Seed> stack;
    stack.reserve(1024);
    stack.push_back({static_cast<int>(start_x), static_cast<int>(start_y)});
    while (!stack.empty()) {
        Seed seed = stack.back();
        stack.pop_back();
        if (!open(seed.x, seed.y)) continue;
        int left = seed.x, right = seed.x;
        while (left > clip.x1 && open(left - 1, seed.y)) --left;
        while (right < clip.x2 && open(right + 1, seed.y)) ++right;
        size_t row = static_cast<size_t>(seed.y) * width;
        for (int px = left; px <= right; ++px) {
            visited[row + px] = 1;
            fb.pixels[row + px] = paint;
        }
        for (int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < clip.y1 || ny > clip.y2) continue;
            bool in_run = false;
            for (int px = left; px <= right; ++px) {
                bool here = open(px, ny);
                if (here && !in_run) stack.push_back({px, ny});
                in_run = here;
            }
        }
    }
}
