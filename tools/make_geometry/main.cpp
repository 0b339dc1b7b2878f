// make_geometry OUTPUT   writes BARODATA.D for the model grid;
// make_geometry --layout prints the pixel boxes of every map element on every screen and the
//                        collisions, if any (exit status 1 when there are some).
#include <cstdio>
#include <iostream>
#include <string>

#include "command_line/tool_command_line.h"
#include "safe_output/safe_output.h"
#include "tools/make_geometry/map_design.h"
#include "tools/make_geometry/screen_layout.h"

namespace {

const char* const USAGE = "usage: make_geometry BARODATA.D | make_geometry --layout\n";
constexpr CommandLineOption OPTIONS[] = {
    {"--layout", "",
     "print the pixel boxes of every map element on every screen and the collisions, if any "
     "(exit status 1 when there are some)"},
    HELP_OPTION,
    VERSION_OPTION,
};

}  // namespace

int main(int argc, char** argv) {
    ParsedCommandLine parsed;
    if (const auto status =
            read_tool_command_line(argc, argv, OPTIONS, "make_geometry", USAGE, parsed))
        return *status;
    // The two forms exclude each other: --layout takes no operand and the other form exactly one,
    // so giving both an output name and --layout ends in the usage text and status 2.
    if (parsed.operands.size() != (option_given(parsed.options, "--layout") ? 0u : 1u)) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (option_given(parsed.options, "--layout")) {
        std::fputs(screen_layout::layout_table().c_str(), stdout);
        int faults = 0;
        // Each screen is checked on its own, so boxes of different screens are never compared. An
        // element that leaves its screen is counted and printed under the same COLLISION heading.
        for (const auto& screen : screen_layout::kovra_screens())
            for (const auto& fault : screen_layout::layout_faults(screen)) {
                std::printf("COLLISION %s\n", fault.c_str());
                ++faults;
            }
        return faults == 0 ? 0 : 1;
    }
    // The whole text exists before the output file is touched.
    const std::string text = map_design::barodata_text();
    try {
        write_whole_file(parsed.operands[0], text);
    } catch (const OutputFileError& error) {
        std::fprintf(stderr, "make_geometry: %s\n", error.what());
        return 1;
    }
    // With the constants of map_design.h this reports a 25 x 20 grid and the frame 100,50-532,392,
    // since 100 + 18 * 24 = 532 and 50 + 18 * 19 = 392.
    std::printf("wrote %s (%d x %d grid, frame %d,%d-%d,%d)\n", parsed.operands[0].c_str(),
                map_design::GRID_COLUMNS, map_design::GRID_ROWS, map_design::FRAME_X1,
                map_design::FRAME_Y1, map_design::FRAME_X2, map_design::FRAME_Y2);
    return 0;
}
