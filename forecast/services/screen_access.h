// Helpers shared by the screen services: the geometry of each mode, the colour a drawing colour
// number becomes on the current screen, the clip rectangle and world-to-pixel rounding.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#if defined(__x86_64__) && defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "forecast/services/bitmap_fonts.h"
#include "forecast/services/virtual_pc.h"

constexpr int CELL_WIDTH = 8;  // pixels of one text cell on a graphics screen

bool is_graphics_mode(int video_mode);
// The font of the current graphics mode (the 8 x 16 font on the text screen, which draws none).
const BitmapFont& mode_font(int video_mode);

// A colour number 0..15 as it is stored on this screen: mode 2 keeps 0 and turns 1..15 into 1.
// A number outside 0..15 is a ServiceError naming the operation.
// (Inline, with the refusal out of line: every line and point drawn asks for its colour.)
[[noreturn]] void refuse_colour(int colour, const char* operation);
inline uint8_t screen_colour(const VirtualPc& pc, int colour, const char* operation) {
    if (colour < 0 || colour > 15)
        refuse_colour(colour, operation);
    if (pc.video_mode == 2)
        return colour > 0 ? 1 : 0;
    return static_cast<uint8_t>(colour);
}

// The inclusive pixel rectangle that drawing may touch: the viewport while one is set, else the
// screen. Empty (x1 > x2) on the text screen.
struct ClipRect {
    int x1, y1, x2, y2;
    bool contains(std::int64_t x, std::int64_t y) const {
        return x >= x1 && x <= x2 && y >= y1 && y <= y2;
    }
};
inline ClipRect clip_rect(const VirtualPc& pc) {
    if (pc.viewport.set)
        return {pc.viewport.x1, pc.viewport.y1, pc.viewport.x2, pc.viewport.y2};
    return {0, 0, pc.screen.width - 1, pc.screen.height - 1};
}

// World position to pixel: the device value rounded half to even (std::rint, which rounds as
// std::nearbyint does in the default rounding mode, the only one the program uses). Values that
// are not finite or lie far off the screen come back as PIXEL_FAR_AWAY, which every clip test
// rejects; nothing here overflows an int. On x86-64 the rounding and the conversion are the one
// instruction cvtsd2si, which rounds by the current mode (to nearest, ties to even) as rint
// does; without SSE4.1 rint itself takes a dozen instructions, and every line end and point
// drawn is rounded.
constexpr std::int64_t PIXEL_FAR_AWAY = std::int64_t{1} << 40;
inline std::int64_t device_pixel(double device) {
    if (!std::isfinite(device) || std::fabs(device) > 1e9)
        return PIXEL_FAR_AWAY;
#if defined(__x86_64__) && defined(__SSE2__)
    return _mm_cvtsd_si64(_mm_set_sd(device));
#else
    return static_cast<std::int64_t>(std::rint(device));
#endif
}
inline std::int64_t pixel_x(const VirtualPc& pc, float x) {
    return device_pixel(world_to_device_x(pc, x));
}
inline std::int64_t pixel_y(const VirtualPc& pc, float y) {
    return device_pixel(world_to_device_y(pc, y));
}

// Draws one text character into its opaque cell of the framebuffer (graphics screens only).
void draw_glyph_cell(VirtualPc& pc, int row, int column, char ch, uint8_t colour);
