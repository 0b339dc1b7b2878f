// The fixed Huffman codes are those of the deflate format (RFC 1951, 3.2.6): literals 0..143
// in 8 bits, 144..255 in 9, the end of block and lengths 257..279 in 7, 280..287 in 8, and
// every distance code in 5 bits. Codes go into the stream most significant bit first while the
// stream itself fills each byte from its lowest bit, so the tables hold the codes bit-reversed,
// with the extra bits of a length or distance already placed after its code: one match is one
// write of at most 31 bits.
#include "forecast/front_ends/run_length_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

struct Code {
    uint32_t bits = 0;    // in stream order, lowest bit first
    uint32_t length = 0;  // bits
};

constexpr uint32_t reversed(uint32_t code, uint32_t length) {
    uint32_t out = 0;
    for (uint32_t k = 0; k < length; ++k) out |= ((code >> k) & 1u) << (length - 1 - k);
    return out;
}

constexpr Code fixed_literal_code(int symbol) {
    if (symbol < 144)
        return {reversed(0x30u + symbol, 8), 8};
    if (symbol < 256)
        return {reversed(0x190u + (symbol - 144), 9), 9};
    if (symbol < 280)
        return {reversed(static_cast<uint32_t>(symbol - 256), 7), 7};
    return {reversed(0xC0u + (symbol - 280), 8), 8};
}

constexpr std::array<uint16_t, 29> LENGTH_BASE = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> DISTANCE_BASE = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> DISTANCE_EXTRA = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                    4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                    9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr size_t LONGEST_MATCH = 258;

struct Tables {
    std::array<Code, 257> literal{};               // 0..255 and the end of block
    std::array<Code, LONGEST_MATCH + 1> length{};  // 3..258, code and extra bits
};

constexpr Tables make_tables() {
    Tables t;
    for (int s = 0; s <= 256; ++s) t.literal[s] = fixed_literal_code(s);
    for (size_t n = 3; n <= LONGEST_MATCH; ++n) {
        size_t k = 0;
        while (k + 1 < LENGTH_BASE.size() && LENGTH_BASE[k + 1] <= n) ++k;
        const Code code = fixed_literal_code(257 + static_cast<int>(k));
        t.length[n] = {code.bits | static_cast<uint32_t>(n - LENGTH_BASE[k]) << code.length,
                       code.length + LENGTH_EXTRA[k]};
    }
    return t;
}

constexpr Tables TABLES = make_tables();

Code distance_code(size_t distance) {
    size_t k = 0;
    while (k + 1 < DISTANCE_BASE.size() && DISTANCE_BASE[k + 1] <= distance) ++k;
    return {reversed(static_cast<uint32_t>(k), 5) |
                static_cast<uint32_t>(distance - DISTANCE_BASE[k]) << 5,
            5u + DISTANCE_EXTRA[k]};
}

// How many bytes from a on equal those from b, up to limit; eight at a time.
size_t match_length(const uint8_t* a, const uint8_t* b, size_t limit) {
    size_t n = 0;
    while (n + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (const uint64_t diff = x ^ y) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                       : std::countl_zero(diff);
            return n + static_cast<size_t>(bit / 8);
        }
        n += 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

struct BitWriter {
    uint8_t* out;
    uint64_t pending = 0;
    int count = 0;  // bits in pending

    void put(uint32_t bits, uint32_t length) {  // length at most 32
        pending |= static_cast<uint64_t>(bits) << count;
        count += static_cast<int>(length);
        if (count >= 32) {
            for (int k = 0; k < 4; ++k) *out++ = static_cast<uint8_t>(pending >> (8 * k));
            pending >>= 32;
            count -= 32;
        }
    }
    void finish() {
        while (count > 0) {
            *out++ = static_cast<uint8_t>(pending);
            pending >>= 8;
            count -= 8;
        }
        count = 0;
    }
};

}  // namespace

size_t run_length_deflate_bound(size_t size) {
    // At most 9 bits a byte (a literal), the block's 3 header and 7 end bits, zlib's 2-byte
    // header and 4-byte check.
    return 2 + size + size / 8 + 3 + 4;
}

size_t run_length_deflate(std::span<const uint8_t> data, size_t row_distance, uint8_t* out) {
    const size_t n = data.size();
    out[0] = 0x78;  // deflate, 32 KiB window
    out[1] = 0x01;  // fastest; 0x7801 is a multiple of 31
    BitWriter bits{out + 2};
    bits.put(1 | 1 << 1, 3);  // the final block, fixed codes

    const Code by_one = distance_code(1);
    const bool rows = row_distance > 1 && row_distance <= 32768;
    const Code by_row = distance_code(rows ? row_distance : 1);
    const uint8_t* p = data.data();
    size_t i = 0;
    while (i < n) {
        const size_t limit = std::min(LONGEST_MATCH, n - i);
        size_t best = i >= 1 ? match_length(p + i, p + i - 1, limit) : 0;
        Code distance = by_one;
        if (rows && best < limit && i >= row_distance) {
            const size_t up = match_length(p + i, p + i - row_distance, limit);
            if (up > best) {
                best = up;
                distance = by_row;
            }
        }
        if (best >= 3) {
            const Code& length = TABLES.length[best];
            bits.put(length.bits | distance.bits << length.length, length.length + distance.length);
            i += best;
        } else {
            const Code& literal = TABLES.literal[p[i]];
            bits.put(literal.bits, literal.length);
            ++i;
        }
    }
    bits.put(TABLES.literal[256].bits, TABLES.literal[256].length);
    bits.finish();

    uint8_t* end = bits.out;
    const uLong check = adler32_z(adler32(0L, Z_NULL, 0), p, n);
    for (int k = 3; k >= 0; --k) *end++ = static_cast<uint8_t>(check >> (8 * k));
    return static_cast<size_t>(end - out);
}
