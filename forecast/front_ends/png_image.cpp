// libpng reports errors by a long jump back to the place that set its jump buffer. The jumps
// must not cross the lifetime of any C++ object, so each step that may jump is a small
// function of its own holding plain values only (write_png_rows, read_png_header,
// read_png_rows), and the vectors, strings and files live in their callers.
#include "forecast/front_ends/png_image.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

const std::array<Rgb, 2> TWO_COLOUR_PALETTE = {{{0, 0, 0}, {255, 255, 255}}};

namespace {

struct PngMessage {
    char text[200] = "";
};

void on_png_error(png_structp png, png_const_charp message) {
    auto* out = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(out->text, sizeof out->text, "%s", message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void set_error(std::string* error, const std::string& path, const std::string& cause) {
    if (error)
        *error = path + ": " + cause;
}

// Everything of one write that may jump. Returns false after a libpng error.
bool write_png_rows(png_structp png, png_infop info, std::FILE* file, int width, int height,
                    const png_color* colours, int colour_count, png_bytep const* rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, colour_count);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    return true;
}

bool read_png_header(png_structp png, png_infop info, std::FILE* file, png_uint_32* width,
                     png_uint_32* height, int* colour_type) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_user_limits(png, MAX_PNG_SIDE, MAX_PNG_SIDE);
    png_read_info(png, info);
    int bit_depth = 0;
    png_get_IHDR(png, info, width, height, &bit_depth, colour_type, nullptr, nullptr, nullptr);
    if (*colour_type == PNG_COLOR_TYPE_PALETTE) {
        if (bit_depth < 8)
            png_set_packing(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
    }
    return true;
}

bool read_png_rows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

}  // namespace

bool write_indexed_png(const std::string& path, const Framebuffer& screen, std::string* error,
                       std::span<const Rgb> palette) {
    if (screen.width <= 0 || screen.height <= 0 || screen.width > MAX_PNG_SIDE ||
        screen.height > MAX_PNG_SIDE ||
        screen.pixels.size() != static_cast<size_t>(screen.width) * screen.height) {
        set_error(error, path,
                  "the picture has no valid size (" + std::to_string(screen.width) + " x " +
                      std::to_string(screen.height) + ")");
        return false;
    }
    if (palette.empty() || palette.size() > PNG_MAX_PALETTE_LENGTH) {
        set_error(error, path, "a palette needs 1 to 256 colours");
        return false;
    }
    const uint8_t highest = *std::max_element(screen.pixels.begin(), screen.pixels.end());
    if (highest >= palette.size()) {
        set_error(error, path,
                  "colour " + std::to_string(highest) + " is not in the palette of " +
                      std::to_string(palette.size()) + " colours");
        return false;
    }
    std::vector<png_color> colours;
    for (const Rgb& c : palette) colours.push_back({c.r, c.g, c.b});
    std::vector<png_bytep> rows(static_cast<size_t>(screen.height));
    for (int y = 0; y < screen.height; ++y)
        rows[y] =
            const_cast<png_bytep>(screen.pixels.data()) + static_cast<size_t>(y) * screen.width;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        set_error(error, path,
                  std::string("cannot create the file (") + std::strerror(errno) + ")");
        return false;
    }
    PngMessage message;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written =
        info && write_png_rows(png, info, file, screen.width, screen.height, colours.data(),
                               static_cast<int>(colours.size()), rows.data());
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0 && written) {
        written = false;
        std::snprintf(message.text, sizeof message.text, "%s", std::strerror(errno));
    }
    if (!written) {
        std::remove(path.c_str());
        set_error(error, path,
                  std::string("cannot write the PNG file (") +
                      (message.text[0] ? message.text : "out of memory") + ")");
    }
    return written;
}

bool read_indexed_png(const std::string& path, Framebuffer& screen, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        set_error(error, path, std::string("cannot open the file (") + std::strerror(errno) + ")");
        return false;
    }
    PngMessage message;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_uint_32 width = 0, height = 0;
    int colour_type = -1;
    bool ok = info && read_png_header(png, info, file, &width, &height, &colour_type);
    std::string cause;
    if (!ok) {
        cause = std::string("not a readable PNG file (") +
                (message.text[0] ? message.text : "out of memory") + ")";
    } else if (colour_type != PNG_COLOR_TYPE_PALETTE) {
        ok = false;
        cause = "not a palette PNG file (colour type " + std::to_string(colour_type) + ")";
    } else if (png_get_rowbytes(png, info) != width) {
        ok = false;
        cause = "unexpected row length after unpacking";
    }
    Framebuffer picture;
    if (ok) {
        picture.width = static_cast<int>(width);
        picture.height = static_cast<int>(height);
        picture.pixels.assign(static_cast<size_t>(width) * height, 0);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = picture.pixels.data() + size_t{y} * width;
        ok = read_png_rows(png, info, rows.data());
        if (!ok)
            cause = std::string("damaged PNG file (") +
                    (message.text[0] ? message.text : "out of memory") + ")";
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    if (!ok) {
        set_error(error, path, cause);
        return false;
    }
    screen = std::move(picture);
    return true;
}

std::span<const Rgb> picture_palette(const Framebuffer& screen) {
    const bool two_colour =
        screen.width == 640 && screen.height == 200 &&
        std::all_of(screen.pixels.begin(), screen.pixels.end(), [](uint8_t c) { return c <= 1; });
    if (two_colour)
        return TWO_COLOUR_PALETTE;
    return STANDARD_PALETTE;
}
