// Text output at the cursor: the 80-column grid, the text window and its scrolling, and the
// glyphs that text leaves on a graphics screen.
//
// Every character goes into the text grid at the cursor; on a graphics screen its glyph is also
// drawn into the framebuffer as an opaque 8-pixel-wide cell (the glyph's pixels in the text
// colour, the rest of the cell colour 0). A character written in column 80 leaves the cursor
// there with a wrap pending, so the next character goes to column 1 of the next row, and a new
// line right after a full row moves down only one row. Moving down from the bottom row of the
// text window (or from the last row of the screen) scrolls the text window up by one row, in
// the grid and in the framebuffer, and leaves the cursor on its bottom row.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "forecast/services/screen_access.h"
#include "forecast/services/virtual_pc.h"

static TextCell& cell_at(TextScreen& text, int row, int column) {
    return text.cells[static_cast<size_t>(row - 1) * text.columns + column - 1];
}

// The eight pixels of each glyph row pattern, 0xFF where the row has ink, leftmost pixel
// first, so that a row of a cell is one masked eight-byte store.
static const std::array<std::array<uint8_t, CELL_WIDTH>, 256> ROW_MASKS = [] {
    std::array<std::array<uint8_t, CELL_WIDTH>, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int dx = 0; dx < CELL_WIDTH; ++dx) masks[bits][dx] = (bits & (0x80 >> dx)) ? 0xFF : 0;
    return masks;
}();

void draw_glyph_cell(VirtualPc& pc, int row, int column, char ch, uint8_t colour) {
    if (!is_graphics_mode(pc.video_mode))
        return;
    const BitmapFont& font = mode_font(pc.video_mode);
    const uint8_t* rows = glyph_rows(font, ch);
    uint8_t ink = pc.video_mode == 2 ? (colour > 0 ? 1 : 0) : static_cast<uint8_t>(colour & 15);
    int x0 = (column - 1) * CELL_WIDTH;
    int y0 = (row - 1) * font.height;
    if (x0 < 0 || x0 + CELL_WIDTH > pc.screen.width)
        return;
    const int first = std::max(0, -y0), last = std::min(font.height, pc.screen.height - y0);
    // A row of the cell is eight pixels, one byte each: written as one 64-bit word.
    static_assert(CELL_WIDTH == sizeof(uint64_t));
    const uint64_t inks = uint64_t{ink} * 0x0101010101010101u;
    uint8_t* const screen = pc.screen.pixels.data();
    const size_t width = static_cast<size_t>(pc.screen.width);
    size_t at = static_cast<size_t>(y0 + first) * width + static_cast<size_t>(x0);
    for (int dy = first; dy < last; ++dy, at += width) {
        uint64_t pixels;
        std::memcpy(&pixels, ROW_MASKS[rows[dy]].data(), sizeof pixels);
        pixels &= inks;
        std::memcpy(screen + at, &pixels, sizeof pixels);
    }
}

void set_colour(VirtualPc& pc, int foreground) {
    // Colours 16..31 asked for blinking text on the old screens; blinking is not kept.
    if (foreground < 0 || foreground > 31) {
        throw ServiceError("set_colour: colour " + std::to_string(foreground) +
                           " is outside 0..31");
    }
    pc.text.colour = static_cast<uint8_t>(foreground & 15);
}

void move_cursor(VirtualPc& pc, int row, int column) {
    TextScreen& text = pc.text;
    if (row < 1 || row > text.rows) {
        throw ServiceError("move_cursor: row " + std::to_string(row) + " is outside 1.." +
                           std::to_string(text.rows));
    }
    if (column < 1 || column > text.columns) {
        throw ServiceError("move_cursor: column " + std::to_string(column) + " is outside 1.." +
                           std::to_string(text.columns));
    }
    text.cursor_row = row;
    text.cursor_column = column;
    text.wrap_pending = false;
}

static void scroll_text_window(VirtualPc& pc) {
    TextScreen& text = pc.text;
    ++pc.screen.graphics_drawn;
    int top = text.window_top, bottom = text.window_bottom;
    for (int row = top; row < bottom; ++row) {
        std::copy_n(&cell_at(text, row + 1, 1), text.columns, &cell_at(text, row, 1));
    }
    std::fill_n(&cell_at(text, bottom, 1), text.columns, TextCell{' ', text.colour});
    if (!is_graphics_mode(pc.video_mode))
        return;
    int cell_height = mode_font(pc.video_mode).height;
    size_t row_bytes = static_cast<size_t>(pc.screen.width) * cell_height;
    uint8_t* first = &pc.screen.at(0, (top - 1) * cell_height);
    std::memmove(first, first + row_bytes, row_bytes * (bottom - top));
    std::memset(first + row_bytes * (bottom - top), 0, row_bytes);
}

static void next_row(VirtualPc& pc) {
    TextScreen& text = pc.text;
    text.wrap_pending = false;
    text.cursor_column = 1;
    if (text.cursor_row == text.window_bottom || text.cursor_row >= text.rows) {
        scroll_text_window(pc);
        text.cursor_row = text.window_bottom;
    } else {
        ++text.cursor_row;
    }
}

void put_text(VirtualPc& pc, std::string_view characters, bool newline) {
    TextScreen& text = pc.text;
    for (char ch : characters) {
        if (text.wrap_pending)
            next_row(pc);
        char shown = (ch >= 32 && ch <= 126) ? ch : '?';
        // The same character in the same colour, its glyph untouched since it was drawn, is
        // already on the screen as drawing it again would leave it: progress texts rewrite
        // their unchanged captions and digits at every step.
        TextCell& cell = cell_at(text, text.cursor_row, text.cursor_column);
        const uint64_t now = pc.screen.graphics_drawn;
        if (cell.ch != shown || cell.colour != text.colour || cell.glyph_drawn_at != now) {
            cell = TextCell{shown, text.colour, now};
            draw_glyph_cell(pc, text.cursor_row, text.cursor_column, shown, text.colour);
        }
        if (text.cursor_column == text.columns) {
            text.wrap_pending = true;
        } else {
            ++text.cursor_column;
        }
    }
    if (newline)
        next_row(pc);
}

void set_text_window(VirtualPc& pc, int top_row, int bottom_row) {
    TextScreen& text = pc.text;
    if (top_row < 1 || bottom_row > text.rows || top_row > bottom_row) {
        throw ServiceError("set_text_window: rows " + std::to_string(top_row) + " to " +
                           std::to_string(bottom_row) + " are not a window of 1.." +
                           std::to_string(text.rows));
    }
    text.window_top = top_row;
    text.window_bottom = bottom_row;
    text.cursor_row = top_row;
    text.cursor_column = 1;
    text.wrap_pending = false;
}

void reset_text_window(VirtualPc& pc) {
    pc.text.window_top = 1;
    pc.text.window_bottom = pc.text.rows;
}

void put_number(VirtualPc& pc, float value) {
    put_text(pc, format_number(value), false);
}

void put_number(VirtualPc& pc, float value, std::string_view picture) {
    put_text(pc, format_number(value, picture), false);
}
