// Reading palette PNGs of any kind, through libpng (the programs' writer is
// forecast/front_ends/png_writer.cpp).
//
// libpng reports errors by a long jump back to the place that set its jump buffer. The jumps
// must not cross the lifetime of any C++ object, so each step that may jump is a small
// function of its own holding plain values only (read_png_header, read_png_rows), and the
// vectors, strings and files live in their callers.
#include "tests/support/png_reader/png_reader.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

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
