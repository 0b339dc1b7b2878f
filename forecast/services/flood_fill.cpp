// paint_region: flood fill up to a border colour.
//
// The region is every pixel reachable from the start pixel through its four neighbours without
// crossing a pixel of the border colour, inside the clip rectangle (the viewport while one is
// set). Pixels of any other colour, the fill colour included, belong to the region, so a second
// fill in another colour repaints the whole region. The fill works span by span with a stack of
// its own (no recursion): a span is widened left and right as far as the region goes, painted,
// and the rows above and below it are searched for the start of every run of region pixels,
// each pushed as a seed. Painted pixels carry a mark bit (0x80, above every colour number)
// until the fill is done, which keeps every pixel to one visit without a map of its own; the
// marks are taken off over the rectangle the fill reached.
#include <algorithm>
#include <vector>

#include "forecast/services/screen_access.h"
#include "forecast/services/virtual_pc.h"

void paint_region(VirtualPc& pc, float x, float y, int fill, int border) {
    uint8_t paint = screen_colour(pc, fill, "paint_region");
    uint8_t edge = screen_colour(pc, border, "paint_region");
    const ClipRect clip = clip_rect(pc);
    long start_x = pixel_x(pc, x), start_y = pixel_y(pc, y);
    if (!clip.contains(start_x, start_y))
        return;
    Framebuffer& fb = pc.screen;
    if (fb.at(static_cast<int>(start_x), static_cast<int>(start_y)) == edge)
        return;
    ++fb.graphics_drawn;

    constexpr uint8_t PAINTED = 0x80;
    const int width = fb.width;
    uint8_t* pixels = fb.pixels.data();
    auto open = [&](int px, int py) {
        uint8_t c = pixels[static_cast<size_t>(py) * width + px];
        return c != edge && !(c & PAINTED);
    };
    struct Seed {
        int x, y;
    };
    std::vector<Seed> stack;
    stack.reserve(1024);
    stack.push_back({static_cast<int>(start_x), static_cast<int>(start_y)});
    int reach_x1 = static_cast<int>(start_x), reach_x2 = reach_x1;
    int reach_y1 = static_cast<int>(start_y), reach_y2 = reach_y1;
    while (!stack.empty()) {
        Seed seed = stack.back();
        stack.pop_back();
        if (!open(seed.x, seed.y))
            continue;
        int left = seed.x, right = seed.x;
        while (left > clip.x1 && open(left - 1, seed.y)) --left;
        while (right < clip.x2 && open(right + 1, seed.y)) ++right;
        std::fill(pixels + static_cast<size_t>(seed.y) * width + left,
                  pixels + static_cast<size_t>(seed.y) * width + right + 1,
                  static_cast<uint8_t>(paint | PAINTED));
        reach_x1 = std::min(reach_x1, left);
        reach_x2 = std::max(reach_x2, right);
        reach_y1 = std::min(reach_y1, seed.y);
        reach_y2 = std::max(reach_y2, seed.y);
        for (int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < clip.y1 || ny > clip.y2)
                continue;
            bool in_run = false;
            for (int px = left; px <= right; ++px) {
                bool here = open(px, ny);
                if (here && !in_run)
                    stack.push_back({px, ny});
                in_run = here;
            }
        }
    }
    for (int py = reach_y1; py <= reach_y2; ++py) {
        uint8_t* row = pixels + static_cast<size_t>(py) * width;
        for (int px = reach_x1; px <= reach_x2; ++px) row[px] &= static_cast<uint8_t>(~PAINTED);
    }
}
