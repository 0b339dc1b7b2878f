// Whole maps of the analytic test map (test_map.h) on each screen and layout, compared with
// reference pictures.
#include <gtest/gtest.h>

#include "tests/graphics/test_map.h"
#include "tests/support/reference_image.h"

namespace {

struct MapCase {
    const char* name;
    int mode;
    float layout;
    std::array<float, 4> window;
};

void PrintTo(const MapCase& c, std::ostream* out) {
    *out << c.name;
}

class GraphicsMapReference : public testing::TestWithParam<MapCase> {};

TEST_P(GraphicsMapReference, MatchesTheReferencePicture) {
    VirtualPc pc;
    const MapCase& c = GetParam();
    draw_test_map(pc, c.mode, c.layout, c.window);
    expect_matches_reference(pc.screen, std::string("graphics/") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GraphicsMapReference,
    testing::Values(MapCase{"contours-mode12-full", 12, 1, {0, 0, 837, 627}},
                    MapCase{"contours-mode9-full", 9, 1, {0, 0, 700, 550}},
                    MapCase{"contours-mode2-full", 2, 1, {0, 0, 639, 479}},
                    MapCase{"contours-mode12-top-right", 12, 4, {-730, 0, 700, 1100}},
                    MapCase{"contours-mode12-bottom-left", 12, 4, {-30, -515, 1400, 585}}),
    [](const testing::TestParamInfo<MapCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

}  // namespace
