// The screen dump as ESC/P eight-pin bit images, one printed line per band of eight screen
// columns, the page printed sideways.
//
// Two-colour path (mode 2): bands run from the screen's left edge; each line is a 400-column
// image (ESC K 144 1) in which every screen row, from the bottom row up, gives its eight
// pixels as one byte sent twice (pixel 8c on the top pin): a quarter turn clockwise. The
// bytes go out as captured, 13 included.
//
// Pixel path (every other mode): columns run from the right edge; each pixel that is neither
// background (0) nor dark grey (8) sets bit (x mod 8) of band_columns[y], and at every eighth
// column the band goes out as a 480-column image (ESC K 224 1), row 0 first: a quarter turn
// counter-clockwise. A column worth exactly 13 is sent as 12, so no carriage return ever
// appears inside the image.
#include "forecast/graphics/printer_dump.h"

#include <algorithm>

namespace {

constexpr uint8_t ESC = 27;
constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;
constexpr uint8_t FORM_FEED = 12;
constexpr int PRINTER_WIDTH = 255;  // no line ends added by the channel

void send(VirtualPc& pc, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) printer_put_byte(pc, b);
}

void dump_two_colour(VirtualPc& pc) {
    open_printer(pc, PRINTER_WIDTH);
    reset_world_window(pc);
    send(pc, {ESC, 'A', 8});
    for (int n = 0; n < 9; ++n) send(pc, {CR, LF});
    for (int c = 0; c < 80; ++c) {
        send(pc, {ESC, 'A', 8});
        send(pc, {ESC, 'K', 144, 1});  // 400 dot columns
        for (int y = 199; y >= 0; --y) {
            // Three 16-bit words: width, height, then the pixel byte in the low byte of word 2.
            std::array<uint8_t, 6> capture_buffer{};
            get_image(pc, static_cast<float>(8 * c + 7), static_cast<float>(y),
                      static_cast<float>(8 * c), static_cast<float>(y), capture_buffer);
            const uint8_t b = capture_buffer[4];
            send(pc, {b, b});
        }
        send(pc, {CR, LF});
    }
    for (int n = 0; n < 10; ++n) send(pc, {CR, LF});
    send(pc, {ESC, 'A', 12, ESC, '2'});
    send(pc, {FORM_FEED, CR, LF});
}

void print_band(VirtualPc& pc, PrinterDump& dump, int last_row) {
    open_printer(pc, PRINTER_WIDTH);
    send(pc, {ESC, '3', 25, CR, LF});
    send(pc, {ESC, 'K', 224, 1});  // 480 dot columns
    for (int i = 0; i < 480; ++i) {
        if (dump.band_columns[i] == 13)
            dump.band_columns[i] = 12;
        printer_put_byte(pc, dump.band_columns[i]);
    }
    std::fill(dump.band_columns.begin(), dump.band_columns.begin() + last_row + 1, 0);
}

void dump_pixels(VirtualPc& pc, PrinterDump& dump) {
    // The band holds printed columns 0..479; a larger screen_max_y would write past it.
    const int last_row = std::clamp<int>(dump.screen_max_y, -1, 479);
    for (int x = 639; x >= 0; --x) {
        const auto bit = static_cast<uint8_t>(1 << (x % 8));
        for (int y = 0; y <= last_row; ++y) {
            const int c = read_point(pc, static_cast<float>(x), static_cast<float>(y));
            if (c > 0 && c != 8) {
                dump.band_columns[y] |= bit;
            }
        }
        if (x % 8 == 0)
            print_band(pc, dump, last_row);
    }
    send(pc, {FORM_FEED, CR, LF});
    send(pc, {ESC, '2', CR, LF});
}

}  // namespace

void dump_screen_to_printer(VirtualPc& pc, PrinterDump& dump, float screen_mode) {
    if (screen_mode == 2)
        dump_two_colour(pc);
    else
        dump_pixels(pc, dump);
    // The whole page is handed on at once, so a refusing printer shows up here, at the print.
    printer_flush(pc);
}
