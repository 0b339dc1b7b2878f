// Whole maps of an analytic test field, compared with reference pictures: a closed low and a
// ridge in a west-east flow on the 25 x 20 grid, frame (120, 50)-(552, 392) world units, grid
// point (i, j) at (120 + 18 (i - 1), 50 + 18 (j - 1)), lettered with the test fonts of
// tests/graphics/fonts. Heights are drawn as the product display draws them (solid, labelled,
// levels 450 + 6 k), vorticity patterned (levels -2 + 2 k), then the vorticity marks.
#include <gtest/gtest.h>

#include <cmath>

#include "forecast/graphics/contour_plotter.h"
#include "forecast/graphics/extremum_marks.h"
#include "graphics_fixture.h"
#include "reference_image.h"

namespace {

MapGeometry test_geometry() {
    MapGeometry g;
    g.grid_columns = 25;
    g.grid_rows = 20;
    g.frame_x1 = 120;
    g.frame_y1 = 50;
    g.frame_x2 = 552;
    g.frame_y2 = 392;
    for (int i = 1; i <= 25; ++i) g.grid_x[i] = 120.0f + 18 * (i - 1);
    for (int j = 1; j <= 20; ++j) g.grid_y[j] = 50.0f + 18 * (j - 1);
    return g;
}

// Heights in decametres: rising southward, a low near (9, 9), a ridge along column 19.
GridField test_heights() {
    GridField f;
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) {
            double low = std::exp(-((i - 9.0) * (i - 9.0) + (j - 9.0) * (j - 9.0)) / 18.0);
            double ridge = std::exp(-(i - 19.0) * (i - 19.0) / 10.0) * (1 - j / 30.0);
            f(i, j) = static_cast<float>(520 + 3.2 * j - 36 * low + 24 * ridge);
        }
    return f;
}

// Vorticity in 10^-5 per second: a maximum in the low, a minimum on the ridge.
GridField test_vorticity() {
    GridField f;
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) {
            double low = std::exp(-((i - 9.0) * (i - 9.0) + (j - 9.5) * (j - 9.5)) / 10.0);
            double ridge = std::exp(-((i - 19.0) * (i - 19.0) + (j - 8.0) * (j - 8.0)) / 8.0);
            f(i, j) = static_cast<float>(9 + 0.3 * j + 17.4 * low - 9.6 * ridge);
        }
    return f;
}

struct MapCase {
    const char* name;
    int mode;
    float layout;
    std::array<float, 4> window;
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

void draw_test_map(VirtualPc& pc, const MapCase& c) {
    start_screen(pc, c.mode);
    pc.files.directory = "tests/graphics/fonts";
    StrokeFonts fonts;
    load_letter_font(pc, fonts);
    load_digit_font(pc, fonts);
    set_world_window(pc, c.window[0], c.window[1], c.window[2], c.window[3]);

    const MapGeometry g = test_geometry();
    const bool two_colour = c.mode == 2;
    draw_box(pc, g.frame_x1, g.frame_y1, g.frame_x2, g.frame_y2, two_colour ? 1 : 7);

    ContourState state;
    std::vector<float> levels;
    for (int k = 0; k < 50; ++k) levels.push_back(450.0f + 6 * k);
    float line_colour = two_colour ? 1 : 14;
    ASSERT_TRUE(draw_contours(pc, fonts, state, test_heights(), g.grid_columns, g.grid_rows, 1, 1,
                              g.grid_x, g.grid_y, 50, levels, g.frame_x1, g.frame_x2, g.frame_y1,
                              g.frame_y2, line_colour, 0, c.layout, static_cast<float>(c.mode)));

    levels.clear();
    for (int k = 0; k < 16; ++k) levels.push_back(-2.0f + 2 * k);
    line_colour = two_colour ? 1 : 12;
    if (!two_colour) set_colour(pc, 15);
    const GridField vorticity = test_vorticity();
    ASSERT_TRUE(draw_contours(pc, fonts, state, vorticity, g.grid_columns, g.grid_rows, 1, 1,
                              g.grid_x, g.grid_y, 16, levels, g.frame_x1, g.frame_x2, g.frame_y1,
                              g.frame_y2, line_colour, 1, c.layout, static_cast<float>(c.mode)));
    mark_extrema(pc, fonts, g, vorticity, g.grid_columns, g.grid_rows, c.layout,
                 static_cast<float>(c.mode));
}

class GraphicsMapReference : public testing::TestWithParam<MapCase> {};

TEST_P(GraphicsMapReference, MatchesTheReferencePicture) {
    VirtualPc pc;
    draw_test_map(pc, GetParam());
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
            if (ch == '-') ch = '_';
        return name;
    });

}  // namespace
