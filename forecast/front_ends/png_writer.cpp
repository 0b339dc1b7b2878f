// Writing palette PNGs: the smallest bit depth that holds the palette (1, 2, 4 or 8 bits a
// pixel), rows unfiltered, the pixels deflated by run_length_deflate, the file built in memory
// and written at once. A screen of 16 colours is written 4 bits a pixel; a two-colour one
// (mode 2, printout pages) 1 bit.
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "forecast/front_ends/png_image.h"
#include "forecast/front_ends/run_length_deflate.h"

const std::array<Rgb, 2> TWO_COLOUR_PALETTE = {{{0, 0, 0}, {255, 255, 255}}};

namespace {

int bits_per_pixel(size_t colours) {
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

size_t row_bytes(int width, int depth) {
    return (static_cast<size_t>(width) * depth + 7) / 8;
}

// The rows as the picture stores them, each a filter byte 0 (none) and then the pixels packed
// from the high bits of each byte. Returns every pixel's bits or'ed together, so the caller
// can see at once that all colours are below a power of two.
uint8_t pack_rows(const Framebuffer& screen, int depth, std::vector<uint8_t>& rows) {
    const size_t stride = 1 + row_bytes(screen.width, depth);
    rows.resize(stride * static_cast<size_t>(screen.height));
    uint8_t seen = 0;
    for (int y = 0; y < screen.height; ++y) {
        const uint8_t* in = screen.pixels.data() + static_cast<size_t>(y) * screen.width;
        uint8_t* out = rows.data() + stride * static_cast<size_t>(y) + 1;
        out[-1] = 0;  // no filter
        if (depth == 8) {
            std::memcpy(out, in, static_cast<size_t>(screen.width));
            for (int x = 0; x < screen.width; ++x) seen |= in[x];
            continue;
        }
        if (depth == 4) {
            const int pairs = screen.width / 2;
            for (int k = 0; k < pairs; ++k) {
                const uint8_t left = in[2 * k], right = in[2 * k + 1];
                seen |= left | right;
                out[k] = static_cast<uint8_t>(left << 4 | (right & 15));
            }
            if (screen.width % 2) {
                seen |= in[screen.width - 1];
                out[pairs] = static_cast<uint8_t>(in[screen.width - 1] << 4);
            }
            continue;
        }
        std::fill(out, out + stride - 1, uint8_t{0});
        const int per_byte = 8 / depth;
        const uint8_t mask = static_cast<uint8_t>((1 << depth) - 1);
        for (int x = 0; x < screen.width; ++x) {
            seen |= in[x];
            const int shift = 8 - depth * (x % per_byte + 1);
            out[x / per_byte] |= static_cast<uint8_t>((in[x] & mask) << shift);
        }
    }
    return seen;
}

void put_word(uint8_t* at, uint32_t value) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(value >> (8 * (3 - k)));
}

// Adds a chunk whose data of length bytes the caller has already placed after room for the
// length and type: fills those in and appends the check.
void close_chunk(std::vector<uint8_t>& file, size_t start, const char (&type)[5], size_t length) {
    put_word(file.data() + start, static_cast<uint32_t>(length));
    std::memcpy(file.data() + start + 4, type, 4);
    put_word(file.data() + start + 8 + length,
             static_cast<uint32_t>(crc32_z(0L, file.data() + start + 4, length + 4)));
}

// Appends a whole chunk of small data.
void put_chunk(std::vector<uint8_t>& file, size_t& end, const char (&type)[5],
               std::initializer_list<uint8_t> data) {
    std::copy(data.begin(), data.end(), file.data() + end + 8);
    close_chunk(file, end, type, data.size());
    end += 12 + data.size();
}

void set_error(std::string* error, const std::string& path, const std::string& cause) {
    if (error)
        *error = path + ": " + cause;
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
    if (palette.empty() || palette.size() > 256) {
        set_error(error, path, "a palette needs 1 to 256 colours");
        return false;
    }
    const int depth = bits_per_pixel(palette.size());
    // Scratch space kept from picture to picture: a run writes a dozen of the same size.
    thread_local std::vector<uint8_t> rows, file;
    if (pack_rows(screen, depth, rows) >= palette.size()) {
        // Some bits lie above the palette; find the colour that is not in it.
        const uint8_t highest = *std::max_element(screen.pixels.begin(), screen.pixels.end());
        if (highest >= palette.size()) {
            set_error(error, path,
                      "colour " + std::to_string(highest) + " is not in the palette of " +
                          std::to_string(palette.size()) + " colours");
            return false;
        }
    }

    // Signature, header, palette, the pixels, end: 8 + 25 + 12 + 3 colours + 12 + 12 bytes
    // besides the deflated pixels.
    const size_t most = 69 + 3 * palette.size() + run_length_deflate_bound(rows.size());
    if (file.size() < most)
        file.resize(most);
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::copy(SIGNATURE, SIGNATURE + 8, file.data());
    size_t end = 8;
    const auto w = static_cast<uint32_t>(screen.width), h = static_cast<uint32_t>(screen.height);
    put_chunk(
        file, end, "IHDR",
        {static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16), static_cast<uint8_t>(w >> 8),
         static_cast<uint8_t>(w), static_cast<uint8_t>(h >> 24), static_cast<uint8_t>(h >> 16),
         static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h), static_cast<uint8_t>(depth),
         3,    // palette colour
         0,    // deflate
         0,    // the standard row filters
         0});  // not interlaced
    uint8_t* colours = file.data() + end + 8;
    for (const Rgb& c : palette) {
        *colours++ = c.r;
        *colours++ = c.g;
        *colours++ = c.b;
    }
    close_chunk(file, end, "PLTE", 3 * palette.size());
    end += 12 + 3 * palette.size();
    const size_t deflated =
        run_length_deflate(rows, 1 + row_bytes(screen.width, depth), file.data() + end + 8);
    close_chunk(file, end, "IDAT", deflated);
    end += 12 + deflated;
    put_chunk(file, end, "IEND", {});

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        set_error(error, path,
                  std::string("cannot create the file (") + std::strerror(errno) + ")");
        return false;
    }
    bool written = std::fwrite(file.data(), 1, end, out) == end;
    int cause = written ? 0 : errno;
    if (std::fclose(out) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (!written) {
        std::remove(path.c_str());
        set_error(error, path,
                  std::string("cannot write the PNG file (") + std::strerror(cause) + ")");
    }
    return written;
}

std::span<const Rgb> picture_palette(const Framebuffer& screen) {
    const bool two_colour =
        screen.width == 640 && screen.height == 200 &&
        std::all_of(screen.pixels.begin(), screen.pixels.end(), [](uint8_t c) { return c <= 1; });
    if (two_colour)
        return TWO_COLOUR_PALETTE;
    return STANDARD_PALETTE;
}
