/*
 * Turns the virtual PC's state into palette-indexed pixels and picks the colours for them. Text is
 * drawn afresh on each call, while a graphics screen is returned as a copy. The palette is chosen
 * from the finished pixels, so a picture must be complete before it is asked for.
 */
#include "forecast/front_ends/screen_picture.h"

#include <algorithm>

#include "forecast/services/bitmap_fonts.h"

const std::array<Rgb, 2> TWO_COLOUR_PALETTE = {{{0, 0, 0}, {255, 255, 255}}};

Framebuffer render_text_screen(const TextScreen& text) {
    constexpr int CELL_W = 8;             // pixels
    const int CELL_H = FONT_8X16.height;  // pixels
    Framebuffer picture;
    picture.width = text.columns * CELL_W;
    picture.height = text.rows * CELL_H;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
    // Surplus cells are ignored and missing ones stay colour 0. With no columns the count is 0, so
    // the divisions below never run.
    const size_t cells = std::min(text.cells.size(), static_cast<size_t>(text.rows) * text.columns);
    for (size_t i = 0; i < cells; ++i) {
        const TextCell& cell = text.cells[i];
        if (cell.ch == ' ')
            continue;
        // Cell 85 of an 80-column screen is column 5 of row 1: x 40, y 16.
        const int left = static_cast<int>(i % text.columns) * CELL_W;
        const int top = static_cast<int>(i / text.columns) * CELL_H;
        const uint8_t* rows = glyph_rows(FONT_8X16, cell.ch);
        const uint8_t colour = cell.colour & 15;
        for (int dy = 0; dy < CELL_H; ++dy)
            for (int dx = 0; dx < CELL_W; ++dx)
                if (rows[dy] & (0x80 >> dx))
                    picture.at(left + dx, top + dy) = colour;
    }
    return picture;
}

Framebuffer visible_picture(const VirtualPc& pc) {
    if (pc.video_mode != 0)
        return pc.screen;
    return render_text_screen(pc.text);
}

std::span<const Rgb> picture_palette(const Framebuffer& screen) {
    // One pixel of 2 or more rules out the two-colour palette, which has no entry for it.
    const bool two_colour =
        screen.width == 640 && screen.height == 200 &&
        std::all_of(screen.pixels.begin(), screen.pixels.end(), [](uint8_t c) { return c <= 1; });
    if (two_colour)
        return TWO_COLOUR_PALETTE;
    return STANDARD_PALETTE;
}
