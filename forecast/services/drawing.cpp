// Points, lines and boxes on the graphics screens.
//
// Lines are Bresenham lines between the two rounded end pixels, both of which are drawn. Along
// the major axis, step k (0 at the first end) puts its pixel on the minor axis at
// floor((2k|d_minor| + d_major) / (2 d_major)) from the start, so every pixel of a line can be
// found without walking the steps before it: a line reaching far off the screen is cut to the
// part whose major coordinate lies on the clip rectangle, and its pattern still runs as if the
// whole line had been walked. Pixel k of the line is drawn when bit 15 - (k mod 16) of the
// style is set: the pattern starts with its most significant bit at the first end.
#include <algorithm>
#include <cstdlib>

#include "forecast/services/screen_access.h"
#include "forecast/services/virtual_pc.h"

static void draw_pixel_line(VirtualPc& pc, long x0, long y0, long x1, long y1, uint8_t colour,
                            uint16_t style) {
    if (x0 == PIXEL_FAR_AWAY || y0 == PIXEL_FAR_AWAY || x1 == PIXEL_FAR_AWAY ||
        y1 == PIXEL_FAR_AWAY) {
        return;
    }
    const ClipRect clip = clip_rect(pc);
    if (clip.x1 > clip.x2 || clip.y1 > clip.y2)
        return;
    long dx = std::labs(x1 - x0), dy = std::labs(y1 - y0);
    long sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    bool x_major = dx >= dy;
    long major = x_major ? dx : dy, minor = x_major ? dy : dx;
    long start = x_major ? x0 : y0, step = x_major ? sx : sy;
    long low = x_major ? clip.x1 : clip.y1, high = x_major ? clip.x2 : clip.y2;
    // The steps whose major coordinate start + step * k lies in [low, high].
    long k_first = 0, k_last = major;
    if (step > 0) {
        k_first = std::max(k_first, low - start);
        k_last = std::min(k_last, high - start);
    } else {
        k_first = std::max(k_first, start - high);
        k_last = std::min(k_last, start - low);
    }
    // The minor coordinate's offset at step k is (2 k minor + major) / (2 major), rounded
    // down; it is carried from step to step as a quotient and remainder (2 minor is at most
    // the divisor, so at most one carry a step), the same numbers without a division each.
    const long divisor = 2 * major;
    long offset = 0, remainder = 0;
    if (major != 0 && k_first <= k_last) {
        const long numerator = 2 * k_first * minor + major;
        offset = numerator / divisor;
        remainder = numerator % divisor;
    }
    for (long k = k_first; k <= k_last; ++k) {
        if (k != k_first && major != 0) {
            remainder += 2 * minor;
            if (remainder >= divisor) {
                remainder -= divisor;
                ++offset;
            }
        }
        if (!(style & (0x8000u >> (k & 15))))
            continue;
        long x = x_major ? x0 + sx * k : x0 + sx * offset;
        long y = x_major ? y0 + sy * offset : y0 + sy * k;
        if (clip.contains(x, y))
            pc.screen.at(static_cast<int>(x), static_cast<int>(y)) = colour;
    }
}

void draw_line(VirtualPc& pc, float x1, float y1, float x2, float y2, int colour, uint16_t style) {
    uint8_t ink = screen_colour(pc, colour, "draw_line");
    draw_pixel_line(pc, pixel_x(pc, x1), pixel_y(pc, y1), pixel_x(pc, x2), pixel_y(pc, y2), ink,
                    style);
}

void draw_box(VirtualPc& pc, float x1, float y1, float x2, float y2, int colour) {
    uint8_t ink = screen_colour(pc, colour, "draw_box");
    long left = pixel_x(pc, x1), top = pixel_y(pc, y1);
    long right = pixel_x(pc, x2), bottom = pixel_y(pc, y2);
    draw_pixel_line(pc, left, top, right, top, ink, SOLID_LINE);
    draw_pixel_line(pc, right, top, right, bottom, ink, SOLID_LINE);
    draw_pixel_line(pc, right, bottom, left, bottom, ink, SOLID_LINE);
    draw_pixel_line(pc, left, bottom, left, top, ink, SOLID_LINE);
}

void plot_point(VirtualPc& pc, float x, float y, int colour) {
    uint8_t ink = screen_colour(pc, colour, "plot_point");
    long px = pixel_x(pc, x), py = pixel_y(pc, y);
    if (clip_rect(pc).contains(px, py))
        pc.screen.at(static_cast<int>(px), static_cast<int>(py)) = ink;
}

void plot_point(VirtualPc& pc, float x, float y) {
    plot_point(pc, x, y, pc.text.colour);
}

int read_point(const VirtualPc& pc, float x, float y) {
    long px = pixel_x(pc, x), py = pixel_y(pc, y);
    if (px < 0 || py < 0 || px >= pc.screen.width || py >= pc.screen.height)
        return -1;
    return pc.screen.at(static_cast<int>(px), static_cast<int>(py));
}
