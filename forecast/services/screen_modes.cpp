// The screen modes of the virtual PC, the standard palette, clearing, world windows and
// viewports.
//
// A mode change allocates a fresh framebuffer of colour 0 and a fresh text grid for the mode
// (80 x 25 on the text screen and in modes 2 and 9, 80 x 30 in mode 12) and forgets the world
// window, the viewport and the text window. World windows map (x1, y1) to the top-left pixel
// and (x2, y2) to the bottom-right pixel of the whole screen, also while a viewport is set:
// viewports only clip (and bound what clear_screen clears); positions stay absolute pixels.
#include <algorithm>
#include <string>

#include "forecast/services/screen_access.h"
#include "forecast/services/virtual_pc.h"

const std::array<Rgb, 16> STANDARD_PALETTE = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

bool is_graphics_mode(int video_mode) {
    return video_mode == 2 || video_mode == 9 || video_mode == 12;
}

const BitmapFont& mode_font(int video_mode) {
    if (video_mode == 2)
        return FONT_8X8;
    if (video_mode == 9)
        return FONT_8X14;
    return FONT_8X16;
}

void refuse_colour(int colour, const char* operation) {
    throw ServiceError(std::string(operation) + ": colour " + std::to_string(colour) +
                       " is outside 0..15");
}

static void reset_text_grid(TextScreen& text, int rows) {
    text.rows = rows;
    text.columns = 80;
    text.cells.assign(static_cast<size_t>(rows) * text.columns, TextCell{' ', text.colour});
    text.cursor_row = 1;
    text.cursor_column = 1;
    text.window_top = 1;
    text.window_bottom = rows;
    text.wrap_pending = false;
}

void init_virtual_pc(VirtualPc& pc) {
    pc.video_mode = 0;
    pc.screen = Framebuffer{};
    pc.text = TextScreen{};
    reset_text_grid(pc.text, 25);
    pc.window = WorldWindow{};
    pc.viewport = Viewport{};
    pc.keys = Keyboard{};
}

void set_video_mode(VirtualPc& pc, int mode) {
    int width = 0, height = 0, rows = 25;
    switch (mode) {
        case 0:
            break;
        case 2:
            width = 640, height = 200;
            break;
        case 9:
            width = 640, height = 350;
            break;
        case 12:
            width = 640, height = 480, rows = 30;
            break;
        default:
            throw ServiceError("set_video_mode: screen mode " + std::to_string(mode) +
                               " does not exist (the screens are 2, 9 and 12)");
    }
    pc.video_mode = mode;
    ++pc.screen.graphics_drawn;
    pc.screen.width = width;
    pc.screen.height = height;
    pc.screen.pixels.assign(static_cast<size_t>(width) * height, 0);
    reset_text_grid(pc.text, rows);
    pc.window = WorldWindow{};
    pc.viewport = Viewport{};
}

void clear_screen(VirtualPc& pc) {
    TextScreen& text = pc.text;
    ++pc.screen.graphics_drawn;
    if (pc.viewport.set && is_graphics_mode(pc.video_mode)) {
        const Viewport& v = pc.viewport;
        for (int y = v.y1; y <= v.y2; ++y) {
            std::fill_n(&pc.screen.at(v.x1, y), v.x2 - v.x1 + 1, uint8_t{0});
        }
        // Text cells lying wholly inside the cleared rectangle are gone from the grid too.
        int cell_height = mode_font(pc.video_mode).height;
        for (int row = 1; row <= text.rows; ++row) {
            for (int column = 1; column <= text.columns; ++column) {
                int x = (column - 1) * CELL_WIDTH, y = (row - 1) * cell_height;
                if (x >= v.x1 && x + CELL_WIDTH - 1 <= v.x2 && y >= v.y1 &&
                    y + cell_height - 1 <= v.y2) {
                    text.cells[static_cast<size_t>(row - 1) * text.columns + column - 1] =
                        TextCell{' ', text.colour};
                }
            }
        }
    } else {
        std::fill(pc.screen.pixels.begin(), pc.screen.pixels.end(), uint8_t{0});
        std::fill(text.cells.begin(), text.cells.end(), TextCell{' ', text.colour});
    }
    text.cursor_row = 1;
    text.cursor_column = 1;
    text.wrap_pending = false;
}

void set_world_window(VirtualPc& pc, float x1, float y1, float x2, float y2) {
    if (!(x1 != x2) || !(y1 != y2) || !std::isfinite(x1) || !std::isfinite(y1) ||
        !std::isfinite(x2) || !std::isfinite(y2)) {
        throw ServiceError("set_world_window: the window (" + std::to_string(x1) + ", " +
                           std::to_string(y1) + ")-(" + std::to_string(x2) + ", " +
                           std::to_string(y2) + ") has no width or no height");
    }
    pc.window = WorldWindow{true, x1, y1, x2, y2};
}

void reset_world_window(VirtualPc& pc) {
    pc.window = WorldWindow{};
}

void set_viewport(VirtualPc& pc, int x1, int y1, int x2, int y2) {
    // Corners in either order; the rectangle is cut to the screen, so an off-screen viewport
    // clips everything away instead of reaching past the framebuffer.
    Viewport v{true, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    v.x1 = std::max(v.x1, 0);
    v.y1 = std::max(v.y1, 0);
    v.x2 = std::min(v.x2, pc.screen.width - 1);
    v.y2 = std::min(v.y2, pc.screen.height - 1);
    if (v.x1 > v.x2 || v.y1 > v.y2)
        v = Viewport{true, 0, 0, -1, -1};
    pc.viewport = v;
}

void reset_viewport(VirtualPc& pc) {
    pc.viewport = Viewport{};
}
