// A fast zlib stream for screen pictures: deflate with the fixed Huffman codes, where every
// match repeats either the byte before (a run along the row) or the byte one row above.
//
// Screens are mostly long runs of one colour, broken by thin lines and text, so these two
// kinds of match find nearly everything a general deflater finds on them, for a fraction of
// its time: no hash chains, no code tables to build, one pass over the data with eight bytes
// compared at a time. Any inflater (zlib, libpng, a browser) reads the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The most bytes the stream of size bytes of data can take.
size_t run_length_deflate_bound(size_t size);

// Writes the whole zlib stream of data (header, one final fixed-code block, Adler-32) to out,
// which holds at least run_length_deflate_bound(data.size()) bytes, and returns its length.
// row_distance is the distance back to the same byte of the row above (the bytes of a row);
// rows are not used for matching when it is below 2 or above 32768.
size_t run_length_deflate(std::span<const uint8_t> data, size_t row_distance, uint8_t* out);
