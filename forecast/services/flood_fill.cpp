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
// marks are taken off over the rectangle the fill reached. Spans are widened, rows searched
// and marks taken off eight pixels to a word, the ends pixel by pixel.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "forecast/services/screen_access.h"
#include "forecast/services/virtual_pc.h"

namespace {

constexpr uint8_t PAINTED = 0x80;
constexpr uint64_t LOW_SEVEN_BITS = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t TOP_BITS = 0x8080808080808080ULL;
// Rows are searched and cleared eight pixels to a word where the word's first byte is its
// lowest (the first pixel in the lowest bits).
constexpr bool WORDS_IN_PIXEL_ORDER = std::endian::native == std::endian::little;

// The open pixels of the eight at p, as the top bit of each one's byte: open is neither the
// border colour nor painted. A byte of w ^ border is zero exactly on the border colour, and
// ((x & 0x7F) + 0x7F) | x has its top bit set exactly where x is not zero (no carry leaves a
// byte); painted pixels have their own top bit set.
uint64_t open_pixels(const uint8_t* p, uint64_t border_bytes) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    const uint64_t x = w ^ border_bytes;
    const uint64_t not_border = ((x & LOW_SEVEN_BITS) + LOW_SEVEN_BITS) | x;
    return not_border & ~w & TOP_BITS;
}

struct Seed {
    int x, y;
};

}  // namespace

void paint_region(VirtualPc& pc, float x, float y, int fill, int border) {
    uint8_t paint = screen_colour(pc, fill, "paint_region");
    uint8_t edge = screen_colour(pc, border, "paint_region");
    const ClipRect clip = clip_rect(pc);
    std::int64_t start_x = pixel_x(pc, x), start_y = pixel_y(pc, y);
    if (!clip.contains(start_x, start_y))
        return;
    Framebuffer& fb = pc.screen;
    if (fb.at(static_cast<int>(start_x), static_cast<int>(start_y)) == edge)
        return;
    ++fb.graphics_drawn;

    const int width = fb.width;
    uint8_t* pixels = fb.pixels.data();
    auto open = [&](int px, int py) {
        uint8_t c = pixels[static_cast<size_t>(py) * width + px];
        return c != edge && !(c & PAINTED);
    };
    const uint64_t edge_bytes = uint64_t{edge} * 0x0101010101010101ULL;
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
        // The span is widened eight pixels at a time while all eight are open, then pixel by
        // pixel; a span whose next pixel is closed (a one-pixel column) reads no word.
        uint8_t* const row = pixels + static_cast<size_t>(seed.y) * width;
        int left = seed.x, right = seed.x;
        if constexpr (WORDS_IN_PIXEL_ORDER) {
            while (left - 8 >= clip.x1 && open(left - 1, seed.y)) {
                const uint64_t closed = ~open_pixels(row + left - 8, edge_bytes) & TOP_BITS;
                left -= std::countl_zero(closed) / 8;
                if (closed != 0)
                    break;
            }
            while (right + 8 <= clip.x2 && open(right + 1, seed.y)) {
                const uint64_t closed = ~open_pixels(row + right + 1, edge_bytes) & TOP_BITS;
                right += std::countr_zero(closed) / 8;
                if (closed != 0)
                    break;
            }
        }
        while (left > clip.x1 && open(left - 1, seed.y)) --left;
        while (right < clip.x2 && open(right + 1, seed.y)) ++right;
        std::fill(row + left, row + right + 1, static_cast<uint8_t>(paint | PAINTED));
        reach_x1 = std::min(reach_x1, left);
        reach_x2 = std::max(reach_x2, right);
        reach_y1 = std::min(reach_y1, seed.y);
        reach_y2 = std::max(reach_y2, seed.y);
        // A seed at the first pixel of every run of open pixels in the rows above and below.
        for (int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < clip.y1 || ny > clip.y2)
                continue;
            bool in_run = false;
            int px = left;
            if constexpr (WORDS_IN_PIXEL_ORDER) {
                const uint8_t* next_row = pixels + static_cast<size_t>(ny) * width;
                for (; px + 8 <= right + 1; px += 8) {
                    const uint64_t here = open_pixels(next_row + px, edge_bytes);
                    uint64_t starts = here & ~((here << 8) | (in_run ? 0x80u : 0u));
                    for (; starts != 0; starts &= starts - 1)
                        stack.push_back({px + std::countr_zero(starts) / 8, ny});
                    in_run = (here >> 63) != 0;
                }
            }
            for (; px <= right; ++px) {
                bool here = open(px, ny);
                if (here && !in_run)
                    stack.push_back({px, ny});
                in_run = here;
            }
        }
    }
    for (int py = reach_y1; py <= reach_y2; ++py) {
        uint8_t* row = pixels + static_cast<size_t>(py) * width;
        int px = reach_x1;
        for (; px + 8 <= reach_x2 + 1; px += 8) {
            uint64_t w;
            std::memcpy(&w, row + px, sizeof w);
            w &= LOW_SEVEN_BITS;
            std::memcpy(row + px, &w, sizeof w);
        }
        for (; px <= reach_x2; ++px) row[px] &= static_cast<uint8_t>(~PAINTED);
    }
}
