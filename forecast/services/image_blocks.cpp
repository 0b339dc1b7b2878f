// Image blocks (get_image, put_image) and the picture files that hold them.
//
// A block is width and height in pixels as two 16-bit little-endian words, then the pixel rows
// from the top, each row starting on a new byte: mode 2 packs 8 pixels a byte, the leftmost in
// bit 7 (a set bit is colour 1); the 16-colour modes pack 2 pixels a byte, the leftmost in the
// high nibble. Unused bits at the end of a row are 0. A picture file is byte 0xFD, three 16-bit
// little-endian words (segment, offset, data length) and the data; segment and offset are
// written as 0 and never read.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "forecast/services/screen_access.h"
#include "forecast/services/virtual_pc.h"

static size_t row_bytes(int video_mode, int width) {
    return video_mode == 2 ? (static_cast<size_t>(width) + 7) / 8
                           : (static_cast<size_t>(width) + 1) / 2;
}

size_t image_block_size(int video_mode, int width, int height) {
    return 4 + row_bytes(video_mode, width) * static_cast<size_t>(height);
}

static std::string rectangle_text(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                  std::int64_t y2) {
    return "(" + std::to_string(x1) + ", " + std::to_string(y1) + ")-(" + std::to_string(x2) +
           ", " + std::to_string(y2) + ")";
}

static std::string screen_text(const VirtualPc& pc) {
    return std::to_string(pc.screen.width) + " x " + std::to_string(pc.screen.height) + " screen";
}

void get_image(VirtualPc& pc, float x1, float y1, float x2, float y2, std::span<uint8_t> buffer) {
    std::int64_t ax = pixel_x(pc, x1), ay = pixel_y(pc, y1), bx = pixel_x(pc, x2),
                 by = pixel_y(pc, y2);
    std::int64_t left = std::min(ax, bx), right = std::max(ax, bx);
    std::int64_t top = std::min(ay, by), bottom = std::max(ay, by);
    if (!is_graphics_mode(pc.video_mode) || left < 0 || top < 0 || right >= pc.screen.width ||
        bottom >= pc.screen.height) {
        throw ServiceError("get_image: the rectangle " + rectangle_text(ax, ay, bx, by) +
                           " is not inside the " + screen_text(pc));
    }
    int width = static_cast<int>(right - left + 1), height = static_cast<int>(bottom - top + 1);
    size_t needed = image_block_size(pc.video_mode, width, height);
    if (buffer.size() < needed) {
        throw ServiceError("get_image: the block of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels needs " + std::to_string(needed) +
                           " bytes, the buffer holds " + std::to_string(buffer.size()));
    }
    buffer[0] = static_cast<uint8_t>(width & 0xFF);
    buffer[1] = static_cast<uint8_t>(width >> 8);
    buffer[2] = static_cast<uint8_t>(height & 0xFF);
    buffer[3] = static_cast<uint8_t>(height >> 8);
    size_t per_row = row_bytes(pc.video_mode, width);
    std::fill(buffer.begin() + 4, buffer.begin() + static_cast<std::int64_t>(needed), uint8_t{0});
    for (int r = 0; r < height; ++r) {
        uint8_t* out = buffer.data() + 4 + per_row * r;
        const uint8_t* in = &pc.screen.at(static_cast<int>(left), static_cast<int>(top) + r);
        for (int c = 0; c < width; ++c) {
            if (pc.video_mode == 2) {
                if (in[c])
                    out[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
            } else {
                out[c / 2] |= static_cast<uint8_t>((in[c] & 15) << (c % 2 ? 0 : 4));
            }
        }
    }
}

void put_image(VirtualPc& pc, float x, float y, std::span<const uint8_t> buffer) {
    if (buffer.size() < 4) {
        throw ServiceError("put_image: the buffer holds " + std::to_string(buffer.size()) +
                           " bytes, less than a block's 4-byte size words");
    }
    int width = buffer[0] | buffer[1] << 8, height = buffer[2] | buffer[3] << 8;
    size_t needed = image_block_size(pc.video_mode, width, height);
    if (buffer.size() < needed) {
        throw ServiceError("put_image: the block of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels needs " + std::to_string(needed) +
                           " bytes, the buffer holds " + std::to_string(buffer.size()));
    }
    std::int64_t left = pixel_x(pc, x), top = pixel_y(pc, y);
    if (!is_graphics_mode(pc.video_mode) || left < 0 || top < 0 || left + width > pc.screen.width ||
        top + height > pc.screen.height) {
        throw ServiceError("put_image: the block of " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels at (" + std::to_string(left) + ", " +
                           std::to_string(top) + ") does not fit the " + screen_text(pc));
    }
    // Only the part of the block inside the clip rectangle is drawn, row by row.
    ++pc.screen.graphics_drawn;
    const ClipRect clip = clip_rect(pc);
    size_t per_row = row_bytes(pc.video_mode, width);
    const int first_column = static_cast<int>(std::max<std::int64_t>(0, clip.x1 - left));
    const int end_column = static_cast<int>(std::min<std::int64_t>(width, clip.x2 - left + 1));
    for (int r = 0; r < height; ++r) {
        const uint8_t* in = buffer.data() + 4 + per_row * r;
        int py = static_cast<int>(top) + r;
        if (py < clip.y1 || py > clip.y2 || first_column >= end_column)
            continue;
        uint8_t* out = &pc.screen.at(static_cast<int>(left), py);
        int c = first_column;
        if (pc.video_mode == 2) {
            for (; c < end_column; ++c) out[c] = (in[c / 8] >> (7 - c % 8)) & 1;
            continue;
        }
        if (c % 2 && c < end_column) {
            out[c] = in[c / 2] & 15;
            ++c;
        }
#if defined(__SSE2__)
        // Thirty-two pixels at a time: each byte's high nibble, then its low one.
        const __m128i low_bits = _mm_set1_epi8(15);
        for (; c + 31 < end_column; c += 32) {
            const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + c / 2));
            const __m128i high = _mm_and_si128(_mm_srli_epi16(packed, 4), low_bits);
            const __m128i low = _mm_and_si128(packed, low_bits);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm_unpacklo_epi8(high, low));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c + 16),
                             _mm_unpackhi_epi8(high, low));
        }
#endif
        for (; c + 1 < end_column; c += 2) {
            out[c] = in[c / 2] >> 4;
            out[c + 1] = in[c / 2] & 15;
        }
        if (c < end_column)
            out[c] = in[c / 2] >> 4;
    }
}

void load_image(VirtualPc& pc, std::string_view file_name, std::span<uint8_t> buffer) {
    const std::string name(file_name);
    const std::string path = resolve_file_name(pc.files, file_name);
    std::string cause;
    std::FILE* file = open_file_for_reading(path, &cause);
    if (!file)
        throw ServiceError("load_image: " + name + ": " + cause);
    std::vector<uint8_t> header(7);
    size_t got = std::fread(header.data(), 1, 7, file);
    auto fail = [&](const std::string& cause) {
        std::fclose(file);
        throw ServiceError("load_image: " + name + ": " + cause);
    };
    if (got < 7)
        fail("the file is too short for a picture header (" + std::to_string(got) + " bytes)");
    if (header[0] != 0xFD) {
        char first[8];
        std::snprintf(first, sizeof first, "0x%02X", header[0]);
        fail(std::string("not a picture file (first byte ") + first + ", not 0xFD)");
    }
    size_t length = header[5] | header[6] << 8;
    if (length > buffer.size()) {
        fail("the picture data (" + std::to_string(length) + " bytes) is longer than the buffer (" +
             std::to_string(buffer.size()) + " bytes)");
    }
    std::vector<uint8_t> data(length);
    got = std::fread(data.data(), 1, length, file);
    std::fclose(file);
    if (got < length) {
        throw ServiceError("load_image: " + name + ": the file ends after " + std::to_string(got) +
                           " of " + std::to_string(length) + " data bytes");
    }
    if (length >= 4 && is_graphics_mode(pc.video_mode)) {
        int width = data[0] | data[1] << 8, height = data[2] | data[3] << 8;
        if (width > pc.screen.width || height > pc.screen.height) {
            throw ServiceError("load_image: " + name + ": the picture of " + std::to_string(width) +
                               " x " + std::to_string(height) + " pixels is larger than the " +
                               screen_text(pc));
        }
        size_t needed = image_block_size(pc.video_mode, width, height);
        if (needed > length) {
            throw ServiceError("load_image: " + name + ": the picture of " + std::to_string(width) +
                               " x " + std::to_string(height) + " pixels needs " +
                               std::to_string(needed) + " bytes, the file holds " +
                               std::to_string(length));
        }
    }
    std::copy(data.begin(), data.end(), buffer.begin());
}

std::vector<uint8_t> image_file_bytes(std::span<const uint8_t> block) {
    if (block.size() > 0xFFFF) {
        throw ServiceError("image_file_bytes: the block of " + std::to_string(block.size()) +
                           " bytes is longer than a picture file holds (65535)");
    }
    // The header: the picture mark, segment and offset (zero) and the length, low byte first.
    std::vector<uint8_t> bytes(7 + block.size(), 0);
    bytes[0] = 0xFD;
    bytes[5] = static_cast<uint8_t>(block.size() & 0xFF);
    bytes[6] = static_cast<uint8_t>(block.size() >> 8);
    std::copy(block.begin(), block.end(), bytes.begin() + 7);
    return bytes;
}
