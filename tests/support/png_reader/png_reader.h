// Reading back the palette PNG pictures the programs write (snapshots, reference images,
// printout pages), for the tests, the benchmarks and the fuzz harnesses; no program reads a PNG.
#pragma once

#include <string>

#include "forecast/front_ends/png_image.h"

// Reads a palette PNG (any bit depth) into screen: its size and the palette index of every
// pixel. Files that are not palette PNGs, or are larger than MAX_PNG_SIDE either way, are
// refused with false and a one-line error.
bool read_indexed_png(const std::string& path, Framebuffer& screen, std::string* error);
