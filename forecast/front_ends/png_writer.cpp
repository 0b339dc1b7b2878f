// Writing palette PNGs: the smallest bit depth that holds the palette (1, 2, 4 or 8 bits a
// pixel), rows unfiltered, deflated by libpng with zlib's run-length strategy, the file built in
// memory and written at once. A screen of 16 colours is written 4 bits a pixel; a two-colour one
// (mode 2, printout pages) 1 bit.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "forecast/front_ends/png_image.h"
#include "safe_output/safe_output.h"

namespace {

int bits_per_pixel(size_t colours) {
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

size_t row_bytes(int width, int depth) {
    return (static_cast<size_t>(width) * depth + 7) / 8;
}

// The rows as the picture stores them, the pixels packed from the high bits of each byte (libpng
// adds each row's filter byte). Returns every pixel's bits or'ed together, so the caller
// can see at once that all colours are below a power of two.
uint8_t pack_rows(const Framebuffer& screen, int depth, std::vector<uint8_t>& rows) {
    const size_t stride = row_bytes(screen.width, depth);
    rows.resize(stride * static_cast<size_t>(screen.height));
    uint8_t seen = 0;
    for (int y = 0; y < screen.height; ++y) {
        const uint8_t* in = screen.pixels.data() + static_cast<size_t>(y) * screen.width;
        uint8_t* out = rows.data() + stride * static_cast<size_t>(y);
        if (depth == 8) {
            std::memcpy(out, in, static_cast<size_t>(screen.width));
            for (int x = 0; x < screen.width; ++x) seen |= in[x];
            continue;
        }
        if (depth == 4) {
            const int pairs = screen.width / 2;
            int k = 0;
#if defined(__SSE2__)
            // Sixteen pairs at a time: each pair as a 16-bit lane, left in its low byte.
            __m128i seen_lanes = _mm_setzero_si128();
            const __m128i low_bits = _mm_set1_epi16(0x000f);
            for (; k + 16 <= pairs; k += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * k));
                const __m128i b =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * k + 16));
                seen_lanes = _mm_or_si128(seen_lanes, _mm_or_si128(a, b));
                const auto pack = [&](__m128i w) {
                    return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(w, low_bits), 4),
                                        _mm_and_si128(_mm_srli_epi16(w, 8), low_bits));
                };
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                                 _mm_packus_epi16(pack(a), pack(b)));
            }
            alignas(16) uint8_t lanes[16];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), seen_lanes);
            for (const uint8_t lane : lanes) seen |= lane;
#endif
            for (; k < pairs; ++k) {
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
        std::fill(out, out + stride, uint8_t{0});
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

// libpng's output goes into the file image in memory, so the file itself is written at once.
void append_to_image(png_structp png, png_bytep data, png_size_t length) {
    auto* image = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    image->insert(image->end(), data, data + length);
}

void no_flush(png_structp) {}

[[noreturn]] void raise_png_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignore_png_warning(png_structp, png_const_charp) {}

// libpng's and zlib's working memory (about 300 KB for a screen, most of it the deflater's
// window and tables), kept by each thread from picture to picture. Fresh memory costs a page
// fault for every 4 KB, and a page the deflater reads before it writes it costs a second one,
// which on a process with several threads makes the kernel interrupt every processor the
// process runs on to flush its address translations. Here each page is written (cleared) when
// it is first handed out, and reused for the next pictures: a bump allocator, emptied when a
// picture's libpng structures are gone; what does not fit goes to malloc.
// Under the address sanitizer every block comes from malloc, so the sanitizer sees each one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool KEEP_ENCODER_MEMORY = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool KEEP_ENCODER_MEMORY = false;
#else
constexpr bool KEEP_ENCODER_MEMORY = true;
#endif
#else
constexpr bool KEEP_ENCODER_MEMORY = true;
#endif

struct EncoderMemory {
    static constexpr size_t BLOCK_BYTES = 384 * 1024;  // a 640 x 480 screen takes 280 KB
    static constexpr size_t ALIGNMENT = alignof(std::max_align_t);
    std::unique_ptr<unsigned char[]> block;
    size_t used = 0;     // bytes handed out for the picture being written
    size_t cleared = 0;  // bytes written once already
};

EncoderMemory& encoder_memory() {
    thread_local EncoderMemory memory;
    if (KEEP_ENCODER_MEMORY && !memory.block)
        memory.block.reset(new (std::nothrow) unsigned char[EncoderMemory::BLOCK_BYTES]);
    return memory;
}

bool in_block(const EncoderMemory& memory, const void* p) {
    const auto* byte = static_cast<const unsigned char*>(p);
    return memory.block && byte >= memory.block.get() &&
           byte < memory.block.get() + EncoderMemory::BLOCK_BYTES;
}

png_voidp take_encoder_memory(png_structp png, png_alloc_size_t size) {
    auto& memory = *static_cast<EncoderMemory*>(png_get_mem_ptr(png));
    const size_t rounded =
        (size + EncoderMemory::ALIGNMENT - 1) / EncoderMemory::ALIGNMENT * EncoderMemory::ALIGNMENT;
    if (memory.block && rounded >= size && rounded <= EncoderMemory::BLOCK_BYTES - memory.used) {
        void* p = memory.block.get() + memory.used;
        memory.used += rounded;
        if (memory.used > memory.cleared) {
            std::memset(memory.block.get() + memory.cleared, 0, memory.used - memory.cleared);
            memory.cleared = memory.used;
        }
        return p;
    }
    return std::malloc(size);
}

void give_back_encoder_memory(png_structp png, png_voidp p) {
    const auto& memory = *static_cast<const EncoderMemory*>(png_get_mem_ptr(png));
    if (!in_block(memory, p))
        std::free(p);
}

// What libpng is given: plain pointers only, so nothing a longjmp could leave half-built.
struct PngPlan {
    png_uint_32 width = 0, height = 0;
    int depth = 8;
    png_colorp colours = nullptr;
    int colour_count = 0;
    png_bytepp rows = nullptr;
    std::vector<uint8_t>* image = nullptr;
};

bool write_with_libpng(const PngPlan& plan) {
    EncoderMemory& memory = encoder_memory();
    memory.used = 0;  // the last picture's structures are all gone
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, raise_png_error,
                                                ignore_png_warning, &memory, take_encoder_memory,
                                                give_back_encoder_memory);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, plan.image, append_to_image, no_flush);
    png_set_IHDR(png, info, plan.width, plan.height, plan.depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, plan.colours, plan.colour_count);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_rows(png, info, plan.rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The picture through libpng: palette colour at its depth, rows unfiltered, zlib's run-length
// strategy (screens are long runs of one colour, and the row filters find nothing there that
// the runs do not). false when libpng fails (it has no memory).
bool encode_png(const PngPicture& picture, const std::vector<uint8_t>& rows,
                std::vector<uint8_t>& image) {
    const size_t stride = row_bytes(picture.screen.width, picture.depth);
    std::vector<png_bytep> row_pointers(static_cast<size_t>(picture.screen.height));
    for (size_t y = 0; y < row_pointers.size(); ++y)
        row_pointers[y] = const_cast<png_bytep>(rows.data() + stride * y);
    std::vector<png_color> colours(picture.palette.size());
    for (size_t k = 0; k < picture.palette.size(); ++k)
        colours[k] = {picture.palette[k].r, picture.palette[k].g, picture.palette[k].b};
    image.clear();
    PngPlan plan;
    plan.width = static_cast<png_uint_32>(picture.screen.width);
    plan.height = static_cast<png_uint_32>(picture.screen.height);
    plan.depth = picture.depth;
    plan.colours = colours.data();
    plan.colour_count = static_cast<int>(colours.size());
    plan.rows = row_pointers.data();
    plan.image = &image;
    return write_with_libpng(plan);
}

void set_error(std::string* error, const std::string& path, const std::string& cause) {
    if (error)
        *error = path + ": " + cause;
}

}  // namespace

bool prepare_png_picture(const std::string& path, const Framebuffer& screen, std::string* error,
                         std::span<const Rgb> palette, PngPicture& picture) {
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
    picture.path = path;
    picture.screen = screen;
    picture.depth = bits_per_pixel(palette.size());
    picture.palette.assign(palette.begin(), palette.end());
    picture.output = SafeOutput{};
    return true;
}

namespace {

// Written whole or not at all: a failure keeps an older picture of the name as it was.
bool make_picture_file(PngPicture& picture, std::string* error) {
    try {
        picture.output = open_safe_output(picture.path);
    } catch (const OutputFileError& failure) {
        set_error(error, picture.path, "cannot create the file (" + failure.cause + ")");
        return false;
    }
    return true;
}

}  // namespace

bool start_png_picture(const std::string& path, const Framebuffer& screen, std::string* error,
                       std::span<const Rgb> palette, PngPicture& picture) {
    return prepare_png_picture(path, screen, error, palette, picture) &&
           make_picture_file(picture, error);
}

bool finish_png_picture(PngPicture& picture, std::string* error) {
    if (picture.output.file == nullptr && !make_picture_file(picture, error))
        return false;
    // Working memory kept from picture to picture: a run writes a dozen of the same size.
    thread_local std::vector<uint8_t> rows, file;
    if (pack_rows(picture.screen, picture.depth, rows) >= picture.palette.size()) {
        // Some bits lie above the palette; find the colour that is not in it.
        const Framebuffer& screen = picture.screen;
        const uint8_t highest = *std::max_element(screen.pixels.begin(), screen.pixels.end());
        if (highest >= picture.palette.size()) {
            discard_safe_output(picture.output);
            set_error(error, picture.path,
                      "colour " + std::to_string(highest) + " is not in the palette of " +
                          std::to_string(picture.palette.size()) + " colours");
            return false;
        }
    }
    if (!encode_png(picture, rows, file)) {
        discard_safe_output(picture.output);
        set_error(error, picture.path, "cannot encode the PNG picture (out of memory)");
        return false;
    }
    try {
        if (!write_safe_output(picture.output,
                               {reinterpret_cast<const char*>(file.data()), file.size()})) {
            throw OutputFileError("", picture.path, std::strerror(picture.output.error_number),
                                  picture.output.error_number);
        }
        commit_safe_output(picture.output);
    } catch (const OutputFileError& failure) {
        discard_safe_output(picture.output);
        set_error(error, picture.path, "cannot write the PNG file (" + failure.cause + ")");
        return false;
    }
    return true;
}

bool write_indexed_png(const std::string& path, const Framebuffer& screen, std::string* error,
                       std::span<const Rgb> palette) {
    PngPicture picture;
    return start_png_picture(path, screen, error, palette, picture) &&
           finish_png_picture(picture, error);
}
