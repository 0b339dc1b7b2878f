// Turns a printer spool file back into pages, as the eight-pin printer would put the dots on
// paper, so that a printout can be looked at without the printer.
//
// The stream may hold the commands of the screen dump only: ESC A n (line spacing n/72 inch),
// ESC 3 n (n/216 inch), ESC 2 (1/6 inch), ESC K n1 n2 and its n1 + 256 n2 bytes (single-density
// bit image, 60 dot columns an inch, bit 7 the top pin, pins 1/72 inch apart), CR, LF (also
// back to the left margin, as on these printers) and FF (next page). Anything else is refused
// with its byte offset.
//
// Pages are pictures of 216 pixels an inch both ways, so every line spacing lands on whole
// pixels and the printout keeps its shape: a pin is 3 pixels high, a dot column 18/5 pixels
// wide (3 or 4). A page is 8 inches wide (wider when a line runs further) and 11 inches long;
// the paper is continuous, so a line printed below the bottom of a sheet goes on the next one
// (a line that starts on a sheet and runs over its bottom makes that page longer), and each
// form feed starts a new page. Colour 0 is the paper, colour 1 a dot.
//
// The stream is read twice, a piece at a time: once to check it whole, once to draw it. Dots
// are drawn straight into one page picture, so memory is one page at most (MAX_PAGE_WIDTH x
// MAX_PAGE_HEIGHT pixels, about 7 MB) whatever the length of the stream or how often the
// same place is printed over.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "forecast/services/virtual_pc.h"

constexpr int PAGE_PIXELS_PER_INCH = 216;
constexpr int PAGE_WIDTH_PIXELS = 8 * PAGE_PIXELS_PER_INCH;    // 8 inches
constexpr int PAGE_LENGTH_PIXELS = 11 * PAGE_PIXELS_PER_INCH;  // 11 inches
constexpr int PIN_PITCH_PIXELS = 3;                            // 1/72 inch
constexpr long WIDEST_LINE_DOTS = 816;  // dot columns: 13.6 inches, the widest carriage

// The first pixel column of dot column x (60 an inch).
constexpr long dot_column_left(long x) {
    return x * 18 / 5;
}

// The largest page: the widest carriage, and a line that starts on the sheet's last pixel row
// with its eight pins running over the bottom.
constexpr int MAX_PAGE_WIDTH = static_cast<int>(dot_column_left(WIDEST_LINE_DOTS));
constexpr int MAX_PAGE_HEIGHT = PAGE_LENGTH_PIXELS - 1 + 8 * PIN_PITCH_PIXELS;

// Where the bytes come from: a stream held in memory, or an open file read in pieces.
struct SpoolSource {
    std::span<const uint8_t> held;
    std::FILE* file = nullptr;  // not owned; read from its start
    std::vector<uint8_t> piece;
    size_t piece_at = 0;
    size_t offset = 0;         // bytes taken so far
    bool read_failed = false;  // the file could not be read to its end
};

// How a stream ended.
struct SpoolEnd {
    long pages = 0;                 // pages handed over
    bool cut_off = false;           // the stream ends inside a command
    size_t cut_printout_start = 0;  // the first byte after the last form feed before the cut
    std::string cut_cause;          // "byte N: cause"
};

using PageDone = std::function<bool(Framebuffer&& page, std::string* error)>;

// A stream is checked whole before any page is drawn, so that a bad stream leaves no page.
// check_spool reads the whole source once and gives in end the pages it holds; a bad stream is
// refused: false with error "byte N: cause" (N counted from 0). A line longer than the widest
// carriage is refused. A stream that ends inside a command (a printout cut off) is true with
// end.cut_off set, its cause and the first byte of the cut printout.
// draw_spool then reads the checked source again from its start, handing every page to
// page_done (which may refuse with false and an error). A page ends at a form feed, blank or
// not; what follows the last form feed is a page only when it holds a dot. Of a cut-off stream
// it hands over the pages up to its last form feed and gives end.cut_off as the check found it.
// A file that cannot be read is false with error "cannot read the spool file".
bool check_spool(SpoolSource& source, SpoolEnd& end, std::string* error);
bool draw_spool(SpoolSource& source, const SpoolEnd& checked, const PageDone& page_done,
                SpoolEnd& end, std::string* error);
