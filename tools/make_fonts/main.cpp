// make_fonts FOLDER: writes letter.d and num.d into FOLDER from the glyph drawings.
#include <cstdio>
#include <exception>
#include <iostream>

#include "command_line/tool_command_line.h"
#include "safe_output/safe_output.h"
#include "tools/make_fonts/stroke_font_design.h"

namespace {

const char* const USAGE = "usage: make_fonts OUTPUT_FOLDER\n";
constexpr CommandLineOption OPTIONS[] = {HELP_OPTION, VERSION_OPTION};

}  // namespace

int main(int argc, char** argv) {
    ParsedCommandLine parsed;
    if (const auto status =
            read_tool_command_line(argc, argv, OPTIONS, "make_fonts", USAGE, parsed))
        return *status;
    if (parsed.operands.size() != 1) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try {
        for (const auto* set :
             {&stroke_font_design::letter_glyphs(), &stroke_font_design::digit_glyphs()}) {
            const std::string path = parsed.operands[0] + "/" + set->file_name;
            write_whole_file(path, stroke_font_design::font_file_text(*set));
            std::printf("wrote %s (%zu glyphs)\n", path.c_str(), set->glyphs.size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_fonts: %s\n", e.what());
        return 1;
    }
    return 0;
}
