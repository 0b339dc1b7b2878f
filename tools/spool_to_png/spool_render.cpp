// The stream is played by one loop in two modes: checking (the commands are followed and
// counted, nothing is drawn) and drawing (the dots go into the page picture). The check runs
// over the whole stream first, so a bad byte anywhere gives no page at all; it also finds
// where a printout cut off at the end of the stream begins, and the drawing then stops there.
#include "tools/spool_to_png/spool_render.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t ESC = 27, CR = 13, LF = 10, FF = 12;
constexpr long DEFAULT_LINE_SPACING = PAGE_PIXELS_PER_INCH / 6;  // pixels (1/6 inch)
constexpr size_t PIECE_BYTES = 64 * 1024;
constexpr int END = -1;

void start_source(SpoolSource& source) {
    source.offset = 0;
    source.piece.clear();
    source.piece_at = 0;
    source.read_failed = false;
    if (source.file) {
        std::clearerr(source.file);
        if (std::fseek(source.file, 0, SEEK_SET) != 0)
            source.read_failed = true;
    }
}

// The next byte, or END.
int next_byte(SpoolSource& source) {
    if (!source.file) {
        if (source.offset >= source.held.size())
            return END;
        return source.held[source.offset++];
    }
    if (source.piece_at == source.piece.size()) {
        if (source.read_failed)
            return END;
        source.piece.resize(PIECE_BYTES);
        const size_t got = std::fread(source.piece.data(), 1, PIECE_BYTES, source.file);
        source.piece.resize(got);
        source.piece_at = 0;
        if (got == 0) {
            source.read_failed = std::ferror(source.file) != 0;
            return END;
        }
    }
    ++source.offset;
    return source.piece[source.piece_at++];
}

std::string byte_text(int b) {
    char text[32];
    if (b >= 33 && b <= 126)
        std::snprintf(text, sizeof text, "%d ('%c')", b, b);
    else
        std::snprintf(text, sizeof text, "%d", b);
    return text;
}

// The page being drawn: the largest page's picture, and how much of it is used.
struct PageCanvas {
    Framebuffer picture;
    int used_width = PAGE_WIDTH_PIXELS;
    int used_height = PAGE_LENGTH_PIXELS;
};

void clear_canvas(PageCanvas& canvas) {
    canvas.picture.width = MAX_PAGE_WIDTH;
    canvas.picture.height = MAX_PAGE_HEIGHT;
    canvas.picture.pixels.assign(static_cast<size_t>(MAX_PAGE_WIDTH) * MAX_PAGE_HEIGHT, 0);
    canvas.used_width = PAGE_WIDTH_PIXELS;
    canvas.used_height = PAGE_LENGTH_PIXELS;
}

// The pins of one dot column at (x, y): x a dot column within the widest carriage, y a pixel
// row on the sheet.
void draw_pins(PageCanvas& canvas, long x, long y, uint8_t pins) {
    const long left = dot_column_left(x), right = dot_column_left(x + 1);
    for (int pin = 0; pin < 8; ++pin) {
        if (!(pins & (0x80 >> pin)))
            continue;
        const long top = y + pin * PIN_PITCH_PIXELS;
        if (right > MAX_PAGE_WIDTH || top + PIN_PITCH_PIXELS > MAX_PAGE_HEIGHT)
            continue;  // cannot happen: lines are held to the carriage and begin on the sheet
        for (long row = top; row < top + PIN_PITCH_PIXELS; ++row)
            std::fill_n(canvas.picture.pixels.begin() + row * MAX_PAGE_WIDTH + left, right - left,
                        uint8_t{1});
        canvas.used_width = std::max(canvas.used_width, static_cast<int>(right));
        canvas.used_height = std::max(canvas.used_height, static_cast<int>(top + PIN_PITCH_PIXELS));
    }
}

// The used part of the canvas as a page of its own size, the rows moved up in place.
Framebuffer take_page(PageCanvas& canvas) {
    Framebuffer page = std::move(canvas.picture);
    const int width = canvas.used_width, height = canvas.used_height;
    for (int row = 1; row < height; ++row)
        std::memmove(page.pixels.data() + static_cast<size_t>(row) * width,
                     page.pixels.data() + static_cast<size_t>(row) * MAX_PAGE_WIDTH,
                     static_cast<size_t>(width));
    page.pixels.resize(static_cast<size_t>(width) * height);
    page.width = width;
    page.height = height;
    return page;
}

// Plays the stream. canvas null: checking only. Drawing stops after `limit` bytes.
bool play_stream(SpoolSource& source, size_t limit, PageCanvas* canvas, const PageDone& page_done,
                 SpoolEnd& end, std::string* error) {
    start_source(source);
    end = {};
    bool page_has_dot = false;
    size_t after_last_form_feed = 0;
    long pages_at_last_form_feed = 0;
    auto finish_page = [&] {
        ++end.pages;
        page_has_dot = false;
        if (!canvas)
            return true;
        const bool ok = page_done(take_page(*canvas), error);
        clear_canvas(*canvas);
        return ok;
    };
    auto fail = [&](size_t at, const std::string& cause) {
        if (error)
            *error = "byte " + std::to_string(at) + ": " + cause;
        return false;
    };
    // The stream ends inside the command at `at`: the printout since the last form feed is cut.
    auto cut = [&](size_t at, const std::string& cause) {
        end.cut_off = true;
        end.cut_printout_start = after_last_form_feed;
        end.cut_cause = "byte " + std::to_string(at) + ": " + cause;
        end.pages = pages_at_last_form_feed;
        if (source.read_failed && error)
            *error = "cannot read the spool file";
        return !source.read_failed;
    };
    long line_spacing = DEFAULT_LINE_SPACING;  // pixels
    long x = 0;                                // dot column of the print head
    long y = 0;                                // pixel row of the top pin on this page
    while (source.offset < limit) {
        const size_t at = source.offset;
        const int b = next_byte(source);
        if (b == END)
            break;
        if (b == CR) {
            x = 0;
        } else if (b == LF) {
            x = 0;
            y += line_spacing;
        } else if (b == FF) {
            if (!finish_page())
                return false;
            x = 0;
            y = 0;
            after_last_form_feed = source.offset;
            pages_at_last_form_feed = end.pages;
        } else if (b == ESC) {
            const int command = next_byte(source);
            if (command == END)
                return cut(at, "ESC at the end of the stream, without its command");
            if (command == 'A' || command == '3') {
                const int n = next_byte(source);
                if (n == END)
                    return cut(at, std::string("ESC ") + static_cast<char>(command) +
                                       " at the end of the stream, without its count");
                line_spacing = command == 'A' ? n * PIN_PITCH_PIXELS : n;
            } else if (command == '2') {
                line_spacing = DEFAULT_LINE_SPACING;
            } else if (command == 'K') {
                const int low = next_byte(source);
                const int high = low == END ? END : next_byte(source);
                if (high == END)
                    return cut(at, "ESC K at the end of the stream, without its count");
                const long columns = low + 256L * high;
                // Continuous paper: a line below the bottom of the sheet prints on the next one.
                while (y >= PAGE_LENGTH_PIXELS) {
                    if (!finish_page())
                        return false;
                    y -= PAGE_LENGTH_PIXELS;
                }
                if (x + columns > WIDEST_LINE_DOTS)
                    return fail(at, "the line runs past " + std::to_string(WIDEST_LINE_DOTS) +
                                        " dot columns, the widest carriage");
                for (long c = 0; c < columns; ++c, ++x) {
                    const int pins = next_byte(source);
                    if (pins == END)
                        return cut(at, "ESC K announces " + std::to_string(columns) +
                                           " dot columns, but the stream ends after " +
                                           std::to_string(c));
                    if (pins != 0) {
                        page_has_dot = true;
                        if (canvas)
                            draw_pins(*canvas, x, y, static_cast<uint8_t>(pins));
                    }
                }
            } else {
                return fail(at,
                            "ESC " + byte_text(command) + " is not a command of the screen dump");
            }
        } else {
            return fail(at, "byte " + byte_text(b) + " is not a command of the screen dump");
        }
    }
    if (source.read_failed) {
        if (error)
            *error = "cannot read the spool file";
        return false;
    }
    if (page_has_dot && !finish_page())
        return false;
    return true;
}

}  // namespace

bool check_spool(SpoolSource& source, SpoolEnd& end, std::string* error) {
    return play_stream(source, SIZE_MAX, nullptr, nullptr, end, error);
}

bool draw_spool(SpoolSource& source, const SpoolEnd& checked, const PageDone& page_done,
                SpoolEnd& end, std::string* error) {
    PageCanvas canvas;
    clear_canvas(canvas);
    const size_t limit = checked.cut_off ? checked.cut_printout_start : SIZE_MAX;
    if (!play_stream(source, limit, &canvas, page_done, end, error))
        return false;
    if (checked.cut_off) {
        end.cut_off = true;
        end.cut_printout_start = checked.cut_printout_start;
        end.cut_cause = checked.cut_cause;
    }
    return true;
}
