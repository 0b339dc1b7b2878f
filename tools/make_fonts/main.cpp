// make_fonts FOLDER: writes letter.d and num.d into FOLDER from the glyph drawings.
#include <cstdio>
#include <exception>

#include "safe_output/safe_output.h"
#include "tools/make_fonts/stroke_font_design.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fonts OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        for (const auto* set :
             {&stroke_font_design::letter_glyphs(), &stroke_font_design::digit_glyphs()}) {
            const std::string path = std::string(argv[1]) + "/" + set->file_name;
            write_whole_file(path, stroke_font_design::font_file_text(*set));
            std::printf("wrote %s (%zu glyphs)\n", path.c_str(), set->glyphs.size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_fonts: %s\n", e.what());
        return 1;
    }
    return 0;
}
