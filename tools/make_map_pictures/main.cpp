// make_map_pictures COAST_FOLDER OUTPUT_FOLDER [PNG_FOLDER]
// Draws map.vga, map.EGA, map.CGA and map4.vga from the coastline and border polylines of
// COAST_FOLDER into OUTPUT_FOLDER; with PNG_FOLDER also a PNG of each picture on its screen.
#include <cstdio>
#include <exception>
#include <iostream>

#include "command_line/tool_command_line.h"
#include "forecast/front_ends/png_image.h"
#include "forecast/services/virtual_pc.h"
#include "safe_output/safe_output.h"
#include "tools/make_map_pictures/map_picture.h"

namespace {

const char* const USAGE = "usage: make_map_pictures COAST_FOLDER OUTPUT_FOLDER [PNG_FOLDER]\n";
constexpr CommandLineOption OPTIONS[] = {HELP_OPTION, VERSION_OPTION};

}  // namespace

int main(int argc, char** argv) {
    ParsedCommandLine parsed;
    if (const auto status =
            read_tool_command_line(argc, argv, OPTIONS, "make_map_pictures", USAGE, parsed))
        return *status;
    // The optional third operand alone decides whether PNGs are written.
    if (parsed.operands.size() != 2 && parsed.operands.size() != 3) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::vector<std::string>& folders = parsed.operands;
    try {
        // Read once and shared by all pictures; an exception here ends the run before any picture
        // is written.
        const MapLines lines = read_map_lines(folders[0]);
        for (const MapPictureSpec& picture : kovra_map_pictures()) {
            // Throws when the block would not fit the picture's buffer, so that picture is not
            // written, while those before it stay in the folder.
            const std::vector<uint8_t> block = draw_map_picture(picture, lines);
            const std::string path = folders[1] + "/" + picture.file_name;
            const std::vector<uint8_t> file = image_file_bytes(block);
            // The length is passed along with the pointer because the data is binary and a zero
            // byte must not end it.
            write_whole_file(path, {reinterpret_cast<const char*>(file.data()), file.size()});
            // The block starts with width and height, low byte first: bytes 44 and 1 give 44 + 256
            // = 300. The byte count printed is that of the block, not of the file made from it.
            std::printf("wrote %s (%d x %d pixels, %zu bytes of %zu)\n", path.c_str(),
                        block[0] | block[1] << 8, block[2] | block[3] << 8, block.size(),
                        picture.buffer_bytes);
            if (folders.size() == 3) {
                // The full name is kept before .png, so pictures that differ only in their
                // extension get separate files.
                const std::string png = folders[2] + "/" + picture.file_name + ".png";
                const Framebuffer screen = picture_on_screen(picture, block);
                std::string error;
                // Failure comes back as false with a text in error, not as an exception, so it
                // needs its own exit.
                if (!write_indexed_png(png, screen, &error, picture_palette(screen))) {
                    std::fprintf(stderr, "make_map_pictures: %s\n", error.c_str());
                    return 1;
                }
                std::printf("wrote %s\n", png.c_str());
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_map_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
