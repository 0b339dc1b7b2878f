// The virtual PC that KOVRA runs on: text screen, graphics screens, keyboard, files and
// printer, kept as plain data. Drawing writes into the framebuffer and the text grid; the
// front ends (window, headless) only read them and feed keys in.
//
// Coordinates: text rows and columns count from 1. Graphics positions are world coordinates
// of the world window when one is set (y grows downward, (x1, y1) is the top-left pixel),
// else physical pixels; a world position is turned into a pixel by rounding half to even
// (std::nearbyint), the rule used wherever a value is "rounded to the nearest whole number".
// Pixels outside the screen (or the viewport, while one is set) are clipped.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forecast/services/files.h"
#include "forecast/services/number_format.h"
#include "forecast/services/service_error.h"

struct VirtualPc;

// One colour number (0..15) per pixel. Mode 2 uses colours 0 and 1 only. Only the services
// below write the pixels.
struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height, row by row from the top
    // How many times the screen has been drawn on other than by text cells: lines, points,
    // fills, image blocks, clearing, scrolling, a mode change.
    uint64_t graphics_drawn = 0;
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct Rgb {
    uint8_t r, g, b;
};
// The standard 16-colour palette (0 black, 1 blue, ..., 7 light grey, 8 dark grey, ..., 15 white).
extern const std::array<Rgb, 16> STANDARD_PALETTE;

struct TextCell {
    char ch = ' ';
    uint8_t colour = 7;
    // Framebuffer::graphics_drawn when the cell's glyph was drawn: while the two are equal,
    // nothing but other text cells has been drawn since, so the glyph is still on the screen.
    uint64_t glyph_drawn_at = 0;
};

// The text grid: on the text screen it is what is shown; on a graphics screen it records what
// was written where (for snapshots and tests) while the glyphs go into the framebuffer.
struct TextScreen {
    int rows = 25;
    int columns = 80;
    std::vector<TextCell> cells;  // rows * columns
    int cursor_row = 1;
    int cursor_column = 1;
    int window_top = 1;  // set_text_window: text scrolls inside these rows
    int window_bottom = 25;
    uint8_t colour = 7;  // current foreground colour
    // The last text filled column 80: the cursor stays there and the next character (or the
    // new line) moves on to the next row, so a full row followed by a new line takes one row.
    bool wrap_pending = false;
};

struct WorldWindow {
    bool set = false;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct Viewport {
    bool set = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // physical pixels, inclusive
};

// The printer channel: bytes go out unchanged, nothing is added.
struct Printer {
    enum class Target { spool_file, device, command } target = Target::spool_file;
    std::string destination = "KOVRA.PRN";  // spool file name, device path or shell command
    std::FILE* handle = nullptr;  // open from the first open_printer to the end of the run
    long bytes_sent = 0;
    // A destination that is a regular file: its length after the last whole printout, to which
    // a printout that fails is cut back; -1 for a device, a pipe or a command.
    long long whole_length = -1;
};

enum class WaitKind { key, answer_line, end };

// What a front end plugs in. Every function may be empty.
struct FrontEnd {
    // Show the current screen (window front end); called at waits and from poll_key.
    std::function<void(VirtualPc&)> present;
    // Called once when the program starts waiting for a key or an answer line, and at the end
    // (headless front end: writes the numbered snapshot).
    std::function<void(VirtualPc&, WaitKind)> wait_begins;
    // Fetch keys into pc.keys.pending without waiting (window: pump events; headless: the next
    // item of the key script, or end the program when it has run out).
    std::function<void(VirtualPc&, WaitKind)> fetch_keys;
    // Headless answer lines: the next answer line of the script, if the script gives one.
    std::function<bool(VirtualPc&, std::string&)> next_answer_line;
    // After a run has stopped on an error, keep the screen with its message in front of the
    // person until they press a key or close the window (window front end; headless runs
    // leave it empty and end at once).
    std::function<void(VirtualPc&)> hold_after_error;
};

// A place on the screen that a click presses in place of a key (window front end): a box of
// screen pixels, its edges included, and the key text it gives.
struct ClickBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string key;
};

struct Keyboard {
    // Key texts: a printable key is a one-character text, Enter "\r", Backspace "\b", Escape
    // "\x1b", extended keys two characters beginning with '\0' (arrows: "\0H" up, "\0P" down,
    // "\0K" left, "\0M" right).
    std::deque<std::string> pending;
    bool waiting = false;  // inside a wait that has already been announced to the front end
    // The boxes of the wait on show that a click may press: the screen's drawer sets them when
    // it draws them and clears them when its wait ends. A headless run never reads them.
    std::vector<ClickBox> click_boxes;
};

struct VirtualPc {
    int video_mode = 0;  // 0: the 80 x 25 text screen; 2, 9, 12: graphics
    Framebuffer screen;
    TextScreen text;
    WorldWindow window;
    Viewport viewport;
    Keyboard keys;
    FileTable files;
    Printer printer;
    FrontEnd front;
};

// Starts on the 80 x 25 text screen.
void init_virtual_pc(VirtualPc& pc);

// Screen modes and text.
void set_video_mode(VirtualPc& pc, int mode);  // 2: 640x200 two colours, 9: 640x350, 12: 640x480
void clear_screen(VirtualPc& pc);  // the viewport while one is set, else the screen; cursor to 1, 1
void set_colour(VirtualPc& pc, int foreground);
void move_cursor(VirtualPc& pc, int row, int column);
void put_text(VirtualPc& pc, std::string_view text, bool newline);
// The number forms (format_number, format_number_text) are in number_format.h.
void put_number(VirtualPc& pc, float value);
void put_number(VirtualPc& pc, float value, std::string_view picture);
void set_text_window(VirtualPc& pc, int top_row, int bottom_row);
void reset_text_window(VirtualPc& pc);
// Writes the catalogue of files matching pattern at the cursor, in the listing format.
void list_files(VirtualPc& pc, std::string_view pattern);

// Keyboard.
std::string poll_key(VirtualPc& pc);    // "" when no key is pending; never waits
std::string input_text(VirtualPc& pc);  // "? " at the cursor, the typed line echoed, up to Enter
float input_number(VirtualPc& pc);      // the same, read as a number (0 when it is none)
// The key of the first click box holding screen pixel (x, y), or "" when none does.
std::string clicked_key(const Keyboard& keys, int x, int y);

// World windows and viewports.
void set_world_window(VirtualPc& pc, float x1, float y1, float x2, float y2);
void reset_world_window(VirtualPc& pc);
// The device position of a world position, not rounded (inline: every pixel drawn takes one).
// Along one axis: the window's world coordinates low and high over the screen's pixels.
inline float world_to_device(float v, float low, float high, int pixels) {
    const double span = std::max(pixels - 1, 0);
    return static_cast<float>((double(v) - low) * span / (double(high) - low));
}
inline float world_to_device_x(const VirtualPc& pc, float x) {
    return pc.window.set ? world_to_device(x, pc.window.x1, pc.window.x2, pc.screen.width) : x;
}
inline float world_to_device_y(const VirtualPc& pc, float y) {
    return pc.window.set ? world_to_device(y, pc.window.y1, pc.window.y2, pc.screen.height) : y;
}
void set_viewport(VirtualPc& pc, int x1, int y1, int x2, int y2);
void reset_viewport(VirtualPc& pc);

// Drawing, in world coordinates when a window is set.
constexpr uint16_t SOLID_LINE = 0xFFFF;
void draw_line(VirtualPc& pc, float x1, float y1, float x2, float y2, int colour, uint16_t style);
void draw_box(VirtualPc& pc, float x1, float y1, float x2, float y2, int colour);  // outline
// The points (xs[c], ys[r]) of every bit 8 r + c set in lit, in one colour: each the pixel its
// rounded world position falls on, clipped like a line, with each column's and row's pixel
// worked out once (a dot-matrix glyph). At most eight columns and rows; bits beyond the
// positions given are ignored.
void plot_point_grid(VirtualPc& pc, std::span<const float> xs, std::span<const float> ys,
                     uint64_t lit, int colour);
int read_point(const VirtualPc& pc, float x, float y);  // colour 0..15, -1 outside the screen
void paint_region(VirtualPc& pc, float x, float y, int fill, int border);

// Image blocks: width and height in pixels as two 16-bit little-endian words, then the pixel
// rows from the top; a row of mode 2 packs 8 pixels a byte (leftmost in bit 7), a row of the
// 16-colour modes 2 pixels a byte (leftmost in the high nibble); each row starts on a new byte.
size_t image_block_size(int video_mode, int width, int height);
// The block of the rectangle between the two corners (given in either order) into buffer;
// a buffer too small for it is a ServiceError.
void get_image(VirtualPc& pc, float x1, float y1, float x2, float y2, std::span<uint8_t> buffer);
// The block's top-left pixel at (x, y); a block that does not fit the screen is a ServiceError.
void put_image(VirtualPc& pc, float x, float y, std::span<const uint8_t> buffer);
// Picture file: byte 0xFD, three 16-bit little-endian words (segment, offset, data length),
// then the data, copied into buffer from its first byte. A bad header, a short file, data
// longer than the buffer are ServiceErrors.
void load_image(VirtualPc& pc, std::string_view file_name, std::span<uint8_t> buffer);
// The bytes of a picture file holding a block (for the tools that make the map pictures, which
// write them whole or not at all).
std::vector<uint8_t> image_file_bytes(std::span<const uint8_t> block);

// Printer.
void open_printer(VirtualPc& pc, int width);  // width 255: no line ends added (none ever are)
void printer_put_byte(VirtualPc& pc, uint8_t byte);
// Hands every byte sent so far on to the spool file, device or command (a dump calls it at its
// end: what is flushed is a whole printout); a refusal is a ServiceError.
//
// A printout reaches a spool file (any destination that is a regular file) whole or not at
// all: when a write fails (a full disk, a file-size limit), the file is cut back to its length
// after the last whole printout, the channel closed, and the ServiceError says why.
void printer_flush(VirtualPc& pc);

// Closes every file and the printer, then ends the program with status 0 (throws ProgramEnd).
[[noreturn]] void end_program(VirtualPc& pc);
// Closes every file and the printer without ending (for the program's entry on its way out).
void close_everything(VirtualPc& pc);
