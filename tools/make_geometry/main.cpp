// make_geometry OUTPUT   writes BARODATA.D for the model grid;
// make_geometry --layout prints the pixel boxes of every map element on every screen and the
//                        collisions, if any (exit status 1 when there are some).
#include <cstdio>
#include <cstring>

#include "safe_output/safe_output.h"
#include "tools/make_geometry/map_design.h"
#include "tools/make_geometry/screen_layout.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_geometry BARODATA.D | make_geometry --layout\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--layout") == 0) {
        std::fputs(screen_layout::layout_table().c_str(), stdout);
        int faults = 0;
        for (const auto& screen : screen_layout::kovra_screens())
            for (const auto& fault : screen_layout::layout_faults(screen)) {
                std::printf("COLLISION %s\n", fault.c_str());
                ++faults;
            }
        return faults == 0 ? 0 : 1;
    }
    const std::string text = map_design::barodata_text();
    try {
        write_whole_file(argv[1], text);
    } catch (const OutputFileError& error) {
        std::fprintf(stderr, "make_geometry: %s\n", error.what());
        return 1;
    }
    std::printf("wrote %s (%d x %d grid, frame %d,%d-%d,%d)\n", argv[1], map_design::GRID_COLUMNS,
                map_design::GRID_ROWS, map_design::FRAME_X1, map_design::FRAME_Y1,
                map_design::FRAME_X2, map_design::FRAME_Y2);
    return 0;
}
