// BARODATA.D as KOVRA reads it, and the screen layout it gives on every screen.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/data_test_support.h"
#include "tools/make_geometry/map_design.h"
#include "tools/make_geometry/screen_layout.h"

TEST(MapGeometry, BarodataGivesARectangularSquareGridThatFillsTheFrame) {
    // Read as KOVRA reads it: items 1-10 numbers, 11 a caption, 12-15 the frame, 16 a caption,
    // 17-19 offsets and scale, then the pairs row by row; nothing may follow them.
    DataItems in("BARODATA.D");
    float head[20] = {};
    for (int item = 1; item <= 19; ++item) {
        if (item == 11 || item == 16)
            EXPECT_FALSE(in.text().empty());
        else
            head[item] = in.number();
    }
    ASSERT_EQ(head[6], 25.0f);
    ASSERT_EQ(head[7], 20.0f);
    // The frame as KOVRA works it out: whole part of (corner + offset) * scale, in single
    // precision.
    auto cut = [](float v) { return std::trunc(v); };
    const float x1 = cut((head[12] + head[17]) * head[19]),
                y1 = cut((head[13] + head[18]) * head[19]);
    const float x2 = cut((head[14] + head[17]) * head[19]),
                y2 = cut((head[15] + head[18]) * head[19]);
    EXPECT_EQ(x1, map_design::FRAME_X1);
    EXPECT_EQ(y1, map_design::FRAME_Y1);
    EXPECT_EQ(x2, map_design::FRAME_X2);
    EXPECT_EQ(y2, map_design::FRAME_Y2);

    float x[21][26] = {}, y[21][26] = {};
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 25; ++c) x[r][c] = in.number(), y[r][c] = in.number();
    EXPECT_THROW(in.number(), ServiceError) << "items after the last pair";
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 25; ++c) {
            ASSERT_EQ(x[r][c], x[1][c]) << "row " << r << " column " << c;
            ASSERT_EQ(y[r][c], y[r][1]) << "row " << r << " column " << c;
            ASSERT_GE(x[r][c], x1);
            ASSERT_LE(x[r][c], x2);
            ASSERT_GE(y[r][c], y1);
            ASSERT_LE(y[r][c], y2);
        }
    const float step = x[1][2] - x[1][1];
    for (int c = 2; c <= 25; ++c) EXPECT_EQ(x[1][c] - x[1][c - 1], step);
    for (int r = 2; r <= 20; ++r) EXPECT_EQ(y[r][1] - y[r - 1][1], step);  // square cells
    EXPECT_EQ(x[1][1], x1);
    EXPECT_EQ(y[1][1], y1);
    EXPECT_EQ(x[1][25], x2);
    EXPECT_EQ(y[20][1], y2);
}

TEST(MapGeometry, NothingCollidesOnAnyScreen) {
    const auto screens = screen_layout::kovra_screens();
    ASSERT_EQ(screens.size(), 4u);
    for (const auto& screen : screens) {
        const auto faults = screen_layout::layout_faults(screen);
        for (const auto& fault : faults) ADD_FAILURE() << fault;
    }
}

TEST(MapGeometry, FrameCoversTheSamePixelsInEveryQuadrant) {
    // One picture, map4.vga, is put into all four quadrants at the frame's corner.
    const auto screens = screen_layout::kovra_screens();
    const auto& panels = screens.back();
    std::vector<screen_layout::PixelBox> frames;
    for (const auto& e : panels.elements)
        if (e.name.ends_with(": map frame"))
            frames.push_back(e.box);
    ASSERT_EQ(frames.size(), 4u);
    for (const auto& f : frames) {
        EXPECT_EQ(f.x2 - f.x1, frames[0].x2 - frames[0].x1);
        EXPECT_EQ(f.y2 - f.y1, frames[0].y2 - frames[0].y1);
    }
}

TEST(MapGeometry, LayoutCheckFindsOverlapsAndElementsOffTheScreen) {
    screen_layout::Screen s{"test", 640, 200, {}};
    s.elements.push_back({"map frame", {100, 20, 500, 160}, {}});
    s.elements.push_back({"title", {48, 160, 271, 167}, {}});  // shares row 160 with the frame
    s.elements.push_back({"hour", {608, 112, 640, 119}, {}});  // one pixel past the right edge
    s.elements.push_back({"marks", {120, 30, 480, 150}, {"map frame"}});
    const auto faults = screen_layout::layout_faults(s);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "test: map frame meets title");
    EXPECT_EQ(faults[1], "test: hour leaves the screen");
}

TEST(MapGeometry, PicturesOfTheFrameFitTheirBuffers) {
    // The picture of each screen is the frame's pixel rectangle as an image block.
    struct Case {
        int width, height;
        screen_layout::WorldWindow window;
        int bits_per_pixel;
        size_t buffer;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 837, 627}, 4, 64876},      // map.vga
        {640, 350, {0, 0, 700, 550}, 4, 64876},      // map.EGA
        {640, 200, {0, 0, 639, 479}, 1, 64876},      // map.CGA
        {640, 480, {-30, 0, 1400, 1100}, 4, 21844},  // map4.vga
    };
    for (const Case& c : cases) {
        using namespace screen_layout;
        const int px1 =
            int(std::nearbyint(world_to_pixel_x(c.window, c.width, map_design::FRAME_X1)));
        const int px2 =
            int(std::nearbyint(world_to_pixel_x(c.window, c.width, map_design::FRAME_X2)));
        const int py1 =
            int(std::nearbyint(world_to_pixel_y(c.window, c.height, map_design::FRAME_Y1)));
        const int py2 =
            int(std::nearbyint(world_to_pixel_y(c.window, c.height, map_design::FRAME_Y2)));
        const int w = px2 - px1 + 1, h = py2 - py1 + 1;
        const size_t block = 4 + size_t((w * c.bits_per_pixel + 7) / 8) * h;
        EXPECT_LE(block, c.buffer) << w << " x " << h;  // the block's 4-byte header included
    }
}
