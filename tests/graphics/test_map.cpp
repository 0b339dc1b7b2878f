#include "tests/graphics/test_map.h"

#include <cmath>
#include <vector>

#include "forecast/graphics/contour_plotter.h"
#include "forecast/graphics/extremum_marks.h"
#include "tests/graphics/graphics_fixture.h"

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

void draw_test_map(VirtualPc& pc, int mode, float layout, const std::array<float, 4>& window) {
    start_screen(pc, mode);
    pc.files.directory = "tests/graphics/fonts";
    StrokeFonts fonts;
    load_letter_font(pc, fonts);
    load_digit_font(pc, fonts);
    set_world_window(pc, window[0], window[1], window[2], window[3]);

    const MapGeometry g = test_geometry();
    const bool two_colour = mode == 2;
    draw_box(pc, g.frame_x1, g.frame_y1, g.frame_x2, g.frame_y2, two_colour ? 1 : 7);

    ContourState state;
    std::vector<float> levels;
    for (int k = 0; k < 50; ++k) levels.push_back(450.0f + 6 * k);
    float line_colour = two_colour ? 1 : 14;
    draw_contours(pc, fonts, state, test_heights(), g.grid_columns, g.grid_rows, 1, 1, g.grid_x,
                  g.grid_y, 50, levels, g.frame_x1, g.frame_x2, g.frame_y1, g.frame_y2, line_colour,
                  0, layout, static_cast<float>(mode));

    levels.clear();
    for (int k = 0; k < 16; ++k) levels.push_back(-2.0f + 2 * k);
    line_colour = two_colour ? 1 : 12;
    if (!two_colour)
        set_colour(pc, 15);
    const GridField vorticity = test_vorticity();
    draw_contours(pc, fonts, state, vorticity, g.grid_columns, g.grid_rows, 1, 1, g.grid_x,
                  g.grid_y, 16, levels, g.frame_x1, g.frame_x2, g.frame_y1, g.frame_y2, line_colour,
                  1, layout, static_cast<float>(mode));
    mark_extrema(pc, fonts, g, vorticity, g.grid_columns, g.grid_rows, layout,
                 static_cast<float>(mode));
}
