// Shared pieces of the graphics tests: a virtual PC on a graphics screen with the world
// window reset (so world units are pixels), stroke fonts whose glyphs can be told apart on the
// screen, and a scratch folder for font files and printer spools.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "forecast/graphics/stroke_font.h"
#include "forecast/services/virtual_pc.h"

// Row 1 of glyph g holds the bits of g (column b + 1 lit for bit b), rows 2..6 are dark and
// row 7 is fully lit, so a glyph shows which one it is and where its cell rows land.
StrokeFonts identifiable_fonts();

// A virtual PC on the given graphics screen, world window reset, printer spooled into folder.
void start_screen(VirtualPc& pc, int mode, const std::filesystem::path& folder = {});

// The glyph number whose row-1 pattern sits with its column 1 at pixel (x, y), or 0 when the
// pixels there (columns 1..7, step 1) match no glyph pattern with anything lit.
int glyph_at(const VirtualPc& pc, int x, int y);

// An empty folder for one test under the build tree.
std::filesystem::path scratch_folder(const std::string& name);

// Writes a font file of 7 rows x glyph_count numbers, row by row, spread over lines as
// given: numbers_per_line numbers on each line, separated by separator.
void write_font_file(const std::filesystem::path& path, const std::vector<std::vector<int>>& rows,
                     int numbers_per_line, const std::string& separator);

// How many pixels of the screen have a colour other than 0.
long lit_pixels(const Framebuffer& screen);

std::vector<uint8_t> file_bytes(const std::filesystem::path& path);
