// Points, lines and boxes on the graphics screens.
//
// Lines are Bresenham lines between the two rounded end pixels, both of which are drawn. Along
// the major axis, step k (0 at the first end) puts its pixel on the minor axis at
// floor((2k|d_minor| + d_major) / (2 d_major)) from the start, so every pixel of a line can be
// found without walking the steps before it: a line is cut once to the steps whose pixels lie
// on the clip rectangle (its major coordinate and its minor one), and its pattern still runs as
// if the whole line had been walked; the pixels between are stepped to without a test. Pixel k of
// the line is drawn when bit 15 - (k mod 16) of the style is set: the pattern starts with its most
// significant bit at the first end.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "forecast/services/screen_access.h"
#include "forecast/services/virtual_pc.h"

namespace {

// The steps k of a line whose pixels lie on the clip rectangle: from first to last, none when
// first > last.
struct StepRange {
    std::int64_t first, last;
};

// Step k of a line runs k pixels along its major axis and offset(k) = floor((2 k minor +
// major) / (2 major)) along its minor one; offset never decreases, from 0 at k = 0 to minor at
// k = major. The steps whose offset lies in [low, high]: offset(k) >= low exactly when
// 2 k minor >= (2 low - 1) major, and offset(k) <= high exactly when 2 k minor < (2 high + 1)
// major. Offsets past minor are cut off first, so no product exceeds 2 minor * 2 major.
StepRange steps_with_offset_in(std::int64_t low, std::int64_t high, std::int64_t major,
                               std::int64_t minor) {
    low = std::max(low, std::int64_t{0});
    high = std::min(high, minor);
    if (low > high)
        return {0, -1};
    if (minor == 0)
        return {0, major};
    auto first_step_reaching = [&](std::int64_t offset) {
        if (offset <= 0)
            return std::int64_t{0};
        const std::int64_t numerator = (2 * offset - 1) * major, divisor = 2 * minor;
        return (numerator + divisor - 1) / divisor;
    };
    return {first_step_reaching(low), high == minor ? major : first_step_reaching(high + 1) - 1};
}

// A line's pixels from its first drawn step on: the framebuffer index of that pixel, the steps
// after it, the index moves along the major and the minor axis, and the minor offset's
// remainder, what a step adds to it and the divisor at which it carries.
struct LineWalk {
    std::int64_t index, steps, major_step, minor_step, remainder, minor_gain, divisor;
};

// Calls put(index, n) for the pixel of each step n = 0..steps of the walk. (A solid line, most
// of them, so tests no pattern bit at each pixel.)
template <typename Put>
inline void walk_line(LineWalk walk, Put put) {
    for (std::int64_t n = 0;; ++n) {
        put(walk.index, n);
        if (n == walk.steps)
            break;
        walk.index += walk.major_step;
        walk.remainder += walk.minor_gain;
        if (walk.remainder >= walk.divisor) {
            walk.remainder -= walk.divisor;
            walk.index += walk.minor_step;
        }
    }
}

}  // namespace

static void draw_pixel_line(VirtualPc& pc, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                            std::int64_t y1, uint8_t colour, uint16_t style) {
    // Every pixel of a line lies in the rectangle its two ends span, so a line whose ends are
    // both on the clip rectangle (most are) is drawn whole. An end far away is on no rectangle,
    // and an empty rectangle holds no end.
    const ClipRect clip = clip_rect(pc);
    const bool whole = clip.contains(x0, y0) && clip.contains(x1, y1);
    if (!whole && (x0 == PIXEL_FAR_AWAY || y0 == PIXEL_FAR_AWAY || x1 == PIXEL_FAR_AWAY ||
                   y1 == PIXEL_FAR_AWAY || clip.x1 > clip.x2 || clip.y1 > clip.y2)) {
        return;
    }
    ++pc.screen.graphics_drawn;
    const std::int64_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const std::int64_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const bool x_major = dx >= dy;
    const std::int64_t major = x_major ? dx : dy, minor = x_major ? dy : dx;
    const std::int64_t width = pc.screen.width;
    const std::int64_t major_step = x_major ? sx : sy * width;
    const std::int64_t minor_step = x_major ? sy * width : sx;

    // The minor offset is carried from step to step as a quotient and remainder of
    // 2 k minor + major by 2 major (2 minor is at most the divisor, so at most one carry a
    // step): the same pixels as the formula, without a division at each.
    // A line drawn from its first end starts at offset 0 with remainder major, no division.
    LineWalk walk{.index = y0 * width + x0,
                  .steps = major,
                  .major_step = major_step,
                  .minor_step = minor_step,
                  .remainder = major,
                  .minor_gain = 2 * minor,
                  .divisor = 2 * major};
    std::int64_t k_first = 0;
    if (!whole) {
        // The major coordinate start + step * k lies on the clip rectangle for the steps from
        // (low - start) * step to (high - start) * step, and the minor coordinate likewise.
        auto steps_between = [](std::int64_t start, std::int64_t step, std::int64_t low,
                                std::int64_t high) {
            return step > 0 ? StepRange{low - start, high - start}
                            : StepRange{start - high, start - low};
        };
        const StepRange along = x_major ? steps_between(x0, sx, clip.x1, clip.x2)
                                        : steps_between(y0, sy, clip.y1, clip.y2);
        const StepRange across = x_major ? steps_between(y0, sy, clip.y1, clip.y2)
                                         : steps_between(x0, sx, clip.x1, clip.x2);
        const StepRange crossing = steps_with_offset_in(across.first, across.last, major, minor);
        k_first = std::max({std::int64_t{0}, along.first, crossing.first});
        const std::int64_t k_last = std::min({major, along.last, crossing.last});
        if (k_first > k_last)
            return;
        const std::int64_t numerator = 2 * k_first * minor + major;
        const std::int64_t offset = numerator / walk.divisor;
        walk.remainder = numerator % walk.divisor;
        walk.steps = k_last - k_first;
        walk.index += k_first * major_step + offset * minor_step;
    }
    uint8_t* const pixels = pc.screen.pixels.data();
    if (style == SOLID_LINE)
        walk_line(walk, [&](std::int64_t index, std::int64_t) { pixels[index] = colour; });
    else
        walk_line(walk, [&](std::int64_t index, std::int64_t n) {
            if (style & (0x8000u >> ((k_first + n) & 15)))
                pixels[index] = colour;
        });
}

void draw_line(VirtualPc& pc, float x1, float y1, float x2, float y2, int colour, uint16_t style) {
    uint8_t ink = screen_colour(pc, colour, "draw_line");
    draw_pixel_line(pc, pixel_x(pc, x1), pixel_y(pc, y1), pixel_x(pc, x2), pixel_y(pc, y2), ink,
                    style);
}

void draw_box(VirtualPc& pc, float x1, float y1, float x2, float y2, int colour) {
    uint8_t ink = screen_colour(pc, colour, "draw_box");
    std::int64_t left = pixel_x(pc, x1), top = pixel_y(pc, y1);
    std::int64_t right = pixel_x(pc, x2), bottom = pixel_y(pc, y2);
    draw_pixel_line(pc, left, top, right, top, ink, SOLID_LINE);
    draw_pixel_line(pc, right, top, right, bottom, ink, SOLID_LINE);
    draw_pixel_line(pc, right, bottom, left, bottom, ink, SOLID_LINE);
    draw_pixel_line(pc, left, bottom, left, top, ink, SOLID_LINE);
}

void plot_point_grid(VirtualPc& pc, std::span<const float> xs, std::span<const float> ys,
                     uint64_t lit, int colour) {
    const size_t columns = std::min<size_t>(xs.size(), 8), rows = std::min<size_t>(ys.size(), 8);
    uint8_t used_columns = 0;
    for (size_t r = 0; r < rows; ++r) used_columns |= static_cast<uint8_t>(lit >> (8 * r));
    used_columns &= static_cast<uint8_t>((1u << columns) - 1);
    if (used_columns == 0)
        return;
    const uint8_t ink = screen_colour(pc, colour, "plot_point");
    const ClipRect clip = clip_rect(pc);
    std::array<std::int64_t, 8> px{};
    for (size_t c = 0; c < columns; ++c)
        if (used_columns & (1u << c))
            px[c] = pixel_x(pc, xs[c]);
    for (size_t r = 0; r < rows; ++r) {
        const uint8_t row = static_cast<uint8_t>(lit >> (8 * r)) & used_columns;
        if (row == 0)
            continue;
        const std::int64_t py = pixel_y(pc, ys[r]);
        if (py < clip.y1 || py > clip.y2)
            continue;
        uint8_t* const line = pc.screen.pixels.data() + static_cast<size_t>(py) * pc.screen.width;
        for (size_t c = 0; c < columns; ++c) {
            if ((row & (1u << c)) && px[c] >= clip.x1 && px[c] <= clip.x2) {
                ++pc.screen.graphics_drawn;
                line[px[c]] = ink;
            }
        }
    }
}

int read_point(const VirtualPc& pc, float x, float y) {
    std::int64_t px = pixel_x(pc, x), py = pixel_y(pc, y);
    if (px < 0 || py < 0 || px >= pc.screen.width || py >= pc.screen.height)
        return -1;
    return pc.screen.at(static_cast<int>(px), static_cast<int>(py));
}
