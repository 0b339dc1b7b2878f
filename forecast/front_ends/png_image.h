// Indexed-colour PNG pictures of a framebuffer: snapshots, reference images and printout pages.
//
// The file holds the colour numbers themselves as palette indices, so a tool or a test reads
// back exactly the colours that were drawn; the palette only says how a viewer shows them.
// Pictures are packed as tightly as the palette allows (4 bits a pixel for 16 colours, 1 bit
// for two) and written for speed: no row filters, zlib's run-length strategy at its fastest
// level.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "forecast/front_ends/screen_picture.h"
#include "forecast/services/virtual_pc.h"
#include "safe_output/safe_output.h"

// Writes screen as a palette PNG of 1, 2, 4 or 8 bits a pixel, the fewest that hold palette
// (at most 256 entries). Every pixel must be an index of palette. On failure returns false and,
// when error is given, sets one line naming the file and the cause; a partly written file is
// removed.
bool write_indexed_png(const std::string& path, const Framebuffer& screen, std::string* error,
                       std::span<const Rgb> palette = STANDARD_PALETTE);

// The same in two halves, so that the slow one (packing and deflating) can run on another
// thread while the screen goes on changing. start_png_picture checks the picture's size and
// palette, copies its pixels into picture and creates the file (so that the errors of a name
// come at once); finish_png_picture packs, deflates and writes it and gives it its name. Each
// returns false with the same one-line errors as write_indexed_png; after a failure nothing is
// left on the disk.
struct PngPicture {
    std::string path;
    Framebuffer screen;  // a copy, as it was
    int depth = 8;       // bits a pixel
    std::vector<Rgb> palette;
    SafeOutput output;  // the file being made
};
bool start_png_picture(const std::string& path, const Framebuffer& screen, std::string* error,
                       std::span<const Rgb> palette, PngPicture& picture);
// start_png_picture but for the file, which finish_png_picture then makes (with the same error
// for a name that cannot be written).
bool prepare_png_picture(const std::string& path, const Framebuffer& screen, std::string* error,
                         std::span<const Rgb> palette, PngPicture& picture);
bool finish_png_picture(PngPicture& picture, std::string* error);

// The widest and tallest picture written (and read back by the tests' reader).
constexpr int MAX_PNG_SIDE = 20000;  // pixels
