#include "spool_render.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr uint8_t ESC = 27, CR = 13, LF = 10, FF = 12;
constexpr long DEFAULT_LINE_SPACING = PAGE_PIXELS_PER_INCH / 6;  // pixels (1/6 inch)

struct Dot {
    long x;  // dot column, 60 an inch
    long y;  // pixel row of the pin's top
};

struct PageInProgress {
    std::vector<Dot> dots;
};

Framebuffer rasterise(const PageInProgress& page) {
    long width = PAGE_WIDTH_PIXELS, height = PAGE_LENGTH_PIXELS;
    for (const Dot& d : page.dots) {
        width = std::max(width, dot_column_left(d.x + 1));
        height = std::max(height, d.y + PIN_PITCH_PIXELS);
    }
    Framebuffer picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (const Dot& d : page.dots)
        for (long y = d.y; y < d.y + PIN_PITCH_PIXELS; ++y)
            for (long x = dot_column_left(d.x); x < dot_column_left(d.x + 1); ++x)
                picture.pixels[static_cast<size_t>(y) * width + x] = 1;
    return picture;
}

std::string byte_text(uint8_t b) {
    char text[32];
    if (b >= 33 && b <= 126)
        std::snprintf(text, sizeof text, "%u ('%c')", b, b);
    else
        std::snprintf(text, sizeof text, "%u", b);
    return text;
}

}  // namespace

namespace {

// Reads the whole stream, handing every finished page to page_done (when given).
bool play_stream(std::span<const uint8_t> stream,
                 const std::function<bool(const PageInProgress&)>& page_done, std::string* error) {
    PageInProgress page;
    auto finish_page = [&] {
        const bool ok = !page_done || page_done(page);
        page = {};
        return ok;
    };
    long line_spacing = DEFAULT_LINE_SPACING;  // pixels
    long x = 0;                                // dot column of the print head
    long y = 0;                                // pixel row of the top pin on this page
    auto fail = [&](size_t at, const std::string& cause) {
        if (error)
            *error = "byte " + std::to_string(at) + ": " + cause;
        return false;
    };
    const size_t size = stream.size();
    size_t i = 0;
    while (i < size) {
        const uint8_t b = stream[i];
        if (b == CR) {
            x = 0;
            ++i;
        } else if (b == LF) {
            x = 0;
            y += line_spacing;
            ++i;
        } else if (b == FF) {
            if (!finish_page())
                return false;
            x = 0;
            y = 0;
            ++i;
        } else if (b == ESC) {
            if (i + 1 >= size)
                return fail(i, "ESC at the end of the stream, without its command");
            const uint8_t command = stream[i + 1];
            if (command == 'A' || command == '3') {
                if (i + 2 >= size)
                    return fail(i, std::string("ESC ") + static_cast<char>(command) +
                                       " at the end of the stream, without its count");
                const long n = stream[i + 2];
                line_spacing = command == 'A' ? n * PIN_PITCH_PIXELS : n;
                i += 3;
            } else if (command == '2') {
                line_spacing = DEFAULT_LINE_SPACING;
                i += 2;
            } else if (command == 'K') {
                if (i + 3 >= size)
                    return fail(i, "ESC K at the end of the stream, without its count");
                const size_t columns = stream[i + 2] + 256u * stream[i + 3];
                const size_t data = i + 4;
                if (size - data < columns)
                    return fail(i, "ESC K announces " + std::to_string(columns) +
                                       " dot columns, but the stream ends after " +
                                       std::to_string(size - data));
                // Continuous paper: a line below the bottom of the sheet prints on the next one.
                while (y >= PAGE_LENGTH_PIXELS) {
                    if (!finish_page())
                        return false;
                    y -= PAGE_LENGTH_PIXELS;
                }
                if (x + static_cast<long>(columns) > WIDEST_LINE_DOTS)
                    return fail(i, "the line runs past " + std::to_string(WIDEST_LINE_DOTS) +
                                       " dot columns, the widest carriage");
                for (size_t c = 0; c < columns; ++c, ++x) {
                    const uint8_t pins = stream[data + c];
                    for (int pin = 0; pin < 8; ++pin)
                        if (pins & (0x80 >> pin))
                            page.dots.push_back({x, y + pin * PIN_PITCH_PIXELS});
                }
                i = data + columns;
            } else {
                return fail(i,
                            "ESC " + byte_text(command) + " is not a command of the screen dump");
            }
        } else {
            return fail(i, "byte " + byte_text(b) + " is not a command of the screen dump");
        }
    }
    if (!page.dots.empty() && !finish_page())
        return false;
    return true;
}

}  // namespace

bool render_spool(std::span<const uint8_t> stream,
                  const std::function<bool(Framebuffer&&, std::string*)>& page_done,
                  std::string* error) {
    // The whole stream is checked before the first page is made, so a bad stream gives no page.
    if (!play_stream(stream, nullptr, error))
        return false;
    return play_stream(
        stream, [&](const PageInProgress& page) { return page_done(rasterise(page), error); },
        error);
}

bool render_spool(std::span<const uint8_t> stream, std::vector<Framebuffer>& pages,
                  std::string* error) {
    std::vector<Framebuffer> done;
    const bool ok = render_spool(
        stream,
        [&](Framebuffer&& page, std::string*) {
            done.push_back(std::move(page));
            return true;
        },
        error);
    if (ok)
        pages = std::move(done);
    return ok;
}
