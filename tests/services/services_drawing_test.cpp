// The graphics primitives, pixel by pixel: lines and their patterns, boxes, points, world
// windows and viewports, flood fills on shapes that would overflow a recursive fill, image
// blocks in both packings and the picture files that hold them.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forecast/services/screen_access.h"
#include "forecast/services/virtual_pc.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace {

VirtualPc screen(int mode) {
    VirtualPc pc;
    init_virtual_pc(pc);
    set_video_mode(pc, mode);
    return pc;
}

// The pixels of a small corner of the screen as text: '.' for colour 0, else the colour in hex.
std::string corner(const VirtualPc& pc, int width, int height) {
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int c = pc.screen.at(x, y);
            text += c == 0 ? '.' : "0123456789ABCDEF"[c];
        }
        text += '\n';
    }
    return text;
}

// One point as the letters' dots are drawn: the single lit bit of a dot grid.
void dot(VirtualPc& pc, float x, float y, int colour) {
    const float xs[] = {x}, ys[] = {y};
    plot_point_grid(pc, xs, ys, 1, colour);
}

// Sets one pixel to the colour this screen stores for it (a test's picture to copy or fill).
void set_pixel(VirtualPc& pc, int x, int y, int colour) {
    pc.screen.at(x, y) = screen_colour(pc, colour, "set_pixel");
}

long count_colour(const VirtualPc& pc, int colour) {
    return std::count(pc.screen.pixels.begin(), pc.screen.pixels.end(), colour);
}

void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(ServicesDrawing, LineHasBothEndPixelsAndBresenhamSteps) {
    VirtualPc pc = screen(12);
    draw_line(pc, 0, 0, 7, 3, 4, SOLID_LINE);
    EXPECT_EQ(corner(pc, 9, 5),
              "44.......\n"
              "..44.....\n"
              "....44...\n"
              "......44.\n"
              ".........\n");
    VirtualPc back = screen(12);
    draw_line(back, 7, 3, 0, 0, 4, SOLID_LINE);
    EXPECT_EQ(count_colour(back, 4), 8);
    EXPECT_EQ(back.screen.at(0, 0), 4);
    EXPECT_EQ(back.screen.at(7, 3), 4);
    VirtualPc dot = screen(12);
    draw_line(dot, 3, 2, 3, 2, 9, SOLID_LINE);
    EXPECT_EQ(count_colour(dot, 9), 1);
    EXPECT_EQ(dot.screen.at(3, 2), 9);
}

TEST(ServicesDrawing, PatternStartsWithTheTopBitAndRunsOnAlongTheLine) {
    VirtualPc pc = screen(12);
    draw_line(pc, 0, 0, 39, 0, 15, 0xC000);
    draw_line(pc, 0, 1, 39, 1, 15, 0xF000);
    draw_line(pc, 0, 2, 39, 2, 15, 0xA001);
    EXPECT_EQ(corner(pc, 40, 3),
              "FF..............FF..............FF......\n"
              "FFFF............FFFF............FFFF....\n"
              "F.F............FF.F............FF.F.....\n");
    // Drawn from the other end, the pattern starts at that end.
    VirtualPc back = screen(12);
    draw_line(back, 19, 0, 0, 0, 15, 0xC000);
    EXPECT_EQ(corner(back, 20, 1), "..FF..............FF\n");
}

TEST(ServicesDrawing, LinesFarOffTheScreenAreClippedWithTheirPatternInStep) {
    VirtualPc pc = screen(12);
    draw_line(pc, -1000000, 5, 1000000, 5, 3, 0xFF00);
    // Pixel x of the line is step x + 1000000 of the pattern: 1000000 mod 16 = 0.
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pc.screen.at(x, 5), (x % 16) < 8 ? 3 : 0) << x;
    EXPECT_EQ(count_colour(pc, 3), 320);
    // A diagonal from near the far limit of pixel positions to the other: its steps' products
    // stay within range, its pixels on the screen are (x, x).
    VirtualPc diagonal = screen(12);
    draw_line(diagonal, -9e8f, -9e8f, 9e8f, 9e8f, 2, SOLID_LINE);
    EXPECT_EQ(count_colour(diagonal, 2), 480);
    for (int x = 0; x < 480; ++x) ASSERT_EQ(diagonal.screen.at(x, x), 2) << x;
    draw_line(pc, 0, 0, 1e30f, 1e30f, 3, SOLID_LINE);  // nothing drawable: no hang, no fault
    draw_line(pc, 0, 0, std::nanf(""), 4, 3, SOLID_LINE);
}

// Lines crossing the edges of viewports at every angle and from every side, some starting
// far off the screen, against the rule itself: step k of the line, k pixels along its major
// axis, floor((2k minor + major) / (2 major)) along the other, drawn when its pattern bit is
// set and its pixel lies inside the viewport.
TEST(ServicesDrawing, ClippedLinesDrawExactlyTheRulesPixelsInsideTheViewport) {
    struct Clip {
        int x1, y1, x2, y2;
    };
    const Clip clips[] = {{0, 0, 639, 479},
                          {100, 50, 300, 200},
                          {7, 300, 7, 420},
                          {200, 9, 560, 9},
                          {638, 470, 639, 479}};
    uint32_t seed = 12345;
    auto next = [&](long span) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<long>((seed >> 8) % static_cast<uint32_t>(span));
    };
    for (const Clip& c : clips) {
        for (int n = 0; n < 250; ++n) {
            // Mostly ends near the viewport; one line in eight reaches far off the screen.
            const long reach = n % 8 == 0 ? 200000 : 700;
            const long x0 = next(2 * reach) - reach + 320, y0 = next(2 * reach) - reach + 240;
            const long x1 = next(1400) - 380, y1 = next(1000) - 260;
            const uint16_t style = n % 3 == 0 ? SOLID_LINE : static_cast<uint16_t>(next(65536));
            VirtualPc pc = screen(12);
            set_viewport(pc, c.x1, c.y1, c.x2, c.y2);
            draw_line(pc, float(x0), float(y0), float(x1), float(y1), 6, style);
            std::vector<uint8_t> expected(pc.screen.pixels.size(), 0);
            const long dx = std::labs(x1 - x0), dy = std::labs(y1 - y0);
            const long major = std::max(dx, dy), minor = std::min(dx, dy);
            for (long k = 0; k <= major; ++k) {
                const long offset = major == 0 ? 0 : (2 * k * minor + major) / (2 * major);
                const long along = dx >= dy ? k : offset, across = dx >= dy ? offset : k;
                const long x = x0 + (x1 >= x0 ? along : -along);
                const long y = y0 + (y1 >= y0 ? across : -across);
                if ((style & (0x8000u >> (k & 15))) && x >= c.x1 && x <= c.x2 && y >= c.y1 &&
                    y <= c.y2)
                    expected[static_cast<size_t>(y) * 640 + x] = 6;
            }
            ASSERT_EQ(pc.screen.pixels, expected)
                << "(" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ") style " << style
                << " in (" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")";
        }
    }
}

TEST(ServicesDrawing, ModeTwoDrawsEveryColourAboveZeroAsOne) {
    VirtualPc pc = screen(2);
    draw_line(pc, 0, 0, 3, 0, 14, SOLID_LINE);
    dot(pc, 5, 0, 0);
    dot(pc, 6, 0, 9);
    EXPECT_EQ(corner(pc, 8, 1), "1111..1.\n");
    EXPECT_EQ(read_point(pc, 6, 0), 1);
    EXPECT_THROW(draw_line(pc, 0, 0, 1, 1, 16, SOLID_LINE), ServiceError);
}

TEST(ServicesDrawing, WorldWindowCornersLandOnTheScreenCorners) {
    VirtualPc pc = screen(12);
    set_world_window(pc, -30, 0, 1400, 1100);
    EXPECT_FLOAT_EQ(world_to_device_x(pc, -30), 0);
    EXPECT_FLOAT_EQ(world_to_device_x(pc, 1400), 639);
    EXPECT_FLOAT_EQ(world_to_device_y(pc, 0), 0);
    EXPECT_FLOAT_EQ(world_to_device_y(pc, 1100), 479);
    dot(pc, -30, 0, 1);
    dot(pc, 1400, 1100, 2);
    dot(pc, 1400, 0, 3);
    dot(pc, -30, 1100, 4);
    reset_world_window(pc);
    EXPECT_EQ(read_point(pc, 0, 0), 1);
    EXPECT_EQ(read_point(pc, 639, 479), 2);
    EXPECT_EQ(read_point(pc, 639, 0), 3);
    EXPECT_EQ(read_point(pc, 0, 479), 4);
    EXPECT_EQ(read_point(pc, 640, 0), -1);
    EXPECT_EQ(read_point(pc, 0, -1), -1);
    // Rounding to the nearest pixel is half to even: 0.5 -> 0, 1.5 -> 2.
    set_world_window(pc, 0, 0, 1278, 958);  // half a pixel a world unit
    dot(pc, 1, 1, 5);
    dot(pc, 3, 3, 6);
    reset_world_window(pc);
    EXPECT_EQ(read_point(pc, 0, 0), 5);
    EXPECT_EQ(read_point(pc, 2, 2), 6);
    EXPECT_THROW(set_world_window(pc, 5, 0, 5, 10), ServiceError);
}

TEST(ServicesDrawing, DevicePixelsRoundHalfToEvenAndRefuseWhatIsFarAway) {
    const struct {
        double device;
        long pixel;
    } cases[] = {{0.5, 0},   {1.5, 2},          {2.5, 2},           {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {0.49999999, 0},   {639.5, 640},       {-0.0, 0}, {3.7, 4},
                 {-3.7, -4}, {1e9, 1000000000}, {-1e9, -1000000000}};
    for (const auto& c : cases) EXPECT_EQ(device_pixel(c.device), c.pixel) << c.device;
    for (double far : {1e9 + 1, -1e9 - 1, double(INFINITY), -double(INFINITY), double(NAN)})
        EXPECT_EQ(device_pixel(far), PIXEL_FAR_AWAY) << far;
    // Every quarter pixel across and beyond a screen rounds as std::rint does.
    for (int quarter = -4000; quarter <= 4000; ++quarter) {
        const double device = quarter / 4.0;
        EXPECT_EQ(device_pixel(device), static_cast<long>(std::rint(device))) << device;
    }
}

TEST(ServicesDrawing, ViewportClipsDrawingAndBoxesAreOutlines) {
    VirtualPc pc = screen(12);
    set_viewport(pc, 2, 1, 5, 3);
    draw_line(pc, 0, 2, 9, 2, 7, SOLID_LINE);
    reset_viewport(pc);
    draw_box(pc, 1, 5, 4, 7, 15);
    EXPECT_EQ(corner(pc, 8, 9),
              "........\n"
              "........\n"
              "..7777..\n"
              "........\n"
              "........\n"
              ".FFFF...\n"
              ".F..F...\n"
              ".FFFF...\n"
              "........\n");
}

TEST(ServicesDrawing, FillStopsAtTheBorderAndRepaintsItsRegion) {
    VirtualPc pc = screen(12);
    draw_box(pc, 0, 0, 6, 4, 15);
    set_pixel(pc, 3, 2, 12);  // another colour inside is filled over
    paint_region(pc, 2, 2, 8, 15);
    EXPECT_EQ(corner(pc, 8, 6),
              "FFFFFFF.\n"
              "F88888F.\n"
              "F88888F.\n"
              "F88888F.\n"
              "FFFFFFF.\n"
              "........\n");
    paint_region(pc, 1, 1, 7, 15);  // a second fill in another colour repaints the region
    EXPECT_EQ(count_colour(pc, 7), 15);
    paint_region(pc, 0, 0, 3, 15);  // a start on the border colour does nothing
    EXPECT_EQ(count_colour(pc, 3), 0);
    // A diagonal border of single pixels holds: the fill goes through edges, not corners.
    VirtualPc diagonal = screen(12);
    draw_line(diagonal, 0, 5, 5, 0, 15, SOLID_LINE);
    paint_region(diagonal, 0, 0, 2, 15);
    EXPECT_EQ(count_colour(diagonal, 2), 15);
}

TEST(ServicesDrawing, FillFlowsAroundALetterAndLeavesItsInside) {
    VirtualPc pc = screen(12);
    draw_box(pc, 50, 410, 90, 440, 15);
    set_colour(pc, 15);
    move_cursor(pc, 27, 8);
    put_text(pc, "Prnt", true);
    paint_region(pc, 55, 420, 8, 15);
    // The closed bowl of the P keeps colour 0; outside the letters the box is colour 8.
    int bowl_x = -1, bowl_y = -1;
    for (int y = 416; y < 424 && bowl_x < 0; ++y) {
        for (int x = 57; x < 63; ++x) {
            if (pc.screen.at(x, y) == 0) {
                bowl_x = x, bowl_y = y;
                break;
            }
        }
    }
    ASSERT_GE(bowl_x, 0) << "no unfilled pixel inside the P";
    EXPECT_EQ(pc.screen.at(51, 411), 8);
    EXPECT_EQ(pc.screen.at(89, 439), 8);
    EXPECT_EQ(pc.screen.at(49, 411), 0);
    for (int y = 411; y < 440; ++y) {
        for (int x = 51; x < 90; ++x) {
            int c = pc.screen.at(x, y);
            ASSERT_TRUE(c == 8 || c == 15 || c == 0) << x << "," << y;
        }
    }
    EXPECT_EQ(pc.screen.at(bowl_x, bowl_y), 0);
}

TEST(ServicesDrawing, FillCoversAWholeSpiralAndAComb) {
    // A square spiral corridor of one pixel: a recursive fill would go about 150000 deep.
    VirtualPc pc = screen(12);
    std::fill(pc.screen.pixels.begin(), pc.screen.pixels.end(), uint8_t{15});
    int left = 0, top = 0, right = 639, bottom = 479, x = 0, y = 0;
    long corridor = 0;
    auto open_pixel = [&](int px, int py) {
        if (pc.screen.at(px, py) != 0)
            ++corridor;
        pc.screen.at(px, py) = 0;
    };
    while (left <= right && top <= bottom) {
        for (x = left; x <= right; ++x) open_pixel(x, top);
        for (y = top; y <= bottom; ++y) open_pixel(right, y);
        if (top + 2 > bottom || left + 2 > right)
            break;
        for (x = right; x >= left; --x) open_pixel(x, bottom);
        for (y = bottom; y >= top + 2; --y) open_pixel(left, y);
        open_pixel(left + 1, top + 2);
        left += 2, top += 2, right -= 2, bottom -= 2;
    }
    paint_region(pc, 0, 0, 4, 15);
    EXPECT_EQ(count_colour(pc, 4), corridor);
    EXPECT_EQ(count_colour(pc, 0), 0);

    // A comb: 320 teeth one pixel wide hanging from one spine.
    VirtualPc comb = screen(12);
    for (int tooth = 0; tooth < 640; tooth += 2)
        draw_line(comb, tooth + 1, 1, tooth + 1, 479, 15, SOLID_LINE);
    paint_region(comb, 0, 479, 6, 15);
    EXPECT_EQ(count_colour(comb, 6), 640L * 480 - 320L * 479);
}

TEST(ServicesDrawing, FillStaysInsideTheViewport) {
    VirtualPc pc = screen(9);
    set_viewport(pc, 10, 10, 19, 14);
    paint_region(pc, 12, 12, 5, 15);
    EXPECT_EQ(count_colour(pc, 5), 50);
    paint_region(pc, 0, 0, 6, 15);  // outside the viewport: nothing
    EXPECT_EQ(count_colour(pc, 6), 0);
}

// The region a fill must paint, found pixel by pixel: every pixel reachable from the start
// through its four neighbours inside the rectangle without a pixel of the border colour.
std::vector<bool> reachable(const VirtualPc& pc, int x1, int y1, int x2, int y2, int sx, int sy,
                            int border) {
    const int width = pc.screen.width;
    std::vector<bool> seen(pc.screen.pixels.size(), false);
    std::vector<std::pair<int, int>> todo{{sx, sy}};
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < x1 || x > x2 || y < y1 || y > y2 || seen[size_t(y) * width + x] ||
            pc.screen.pixels[size_t(y) * width + x] == border)
            continue;
        seen[size_t(y) * width + x] = true;
        todo.insert(todo.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
    }
    return seen;
}

TEST(ServicesDrawing, FillPaintsExactlyTheReachablePixelsOfScatteredBorders) {
    // Screens of random colours with borders at several densities, filled from random starts,
    // in the whole screen and in viewports whose edges fall inside words of eight pixels: the
    // fill reaches the screen's and the viewport's edges, one-pixel regions and runs that
    // start and end anywhere in a word, and leaves every other pixel as it was.
    unsigned state = 12345;
    auto next = [&](unsigned range) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % range;
    };
    struct Case {
        int x1, y1, x2, y2;  // the viewport; x1 < 0: none
        unsigned border_percent;
    };
    const Case cases[] = {{-1, 0, 0, 0, 30},     {-1, 0, 0, 0, 45}, {-1, 0, 0, 0, 60},
                          {3, 5, 620, 470, 40},  {7, 1, 9, 2, 20},  {1, 1, 1, 1, 0},
                          {629, 0, 639, 479, 35}};
    for (const Case& c : cases) {
        for (int trial = 0; trial < 4; ++trial) {
            VirtualPc pc = screen(12);
            for (uint8_t& p : pc.screen.pixels)
                p = next(100) < c.border_percent ? 15 : static_cast<uint8_t>(next(15));
            if (c.x1 >= 0)
                set_viewport(pc, c.x1, c.y1, c.x2, c.y2);
            const ClipRect clip = clip_rect(pc);
            const int sx = clip.x1 + int(next(unsigned(clip.x2 - clip.x1 + 1)));
            const int sy = clip.y1 + int(next(unsigned(clip.y2 - clip.y1 + 1)));
            const std::vector<uint8_t> before = pc.screen.pixels;
            const std::vector<bool> region =
                reachable(pc, clip.x1, clip.y1, clip.x2, clip.y2, sx, sy, 15);
            paint_region(pc, float(sx), float(sy), 9, 15);
            for (size_t i = 0; i < before.size(); ++i)
                ASSERT_EQ(pc.screen.pixels[i], region[i] ? 9 : before[i])
                    << "pixel " << i % 640 << ", " << i / 640 << " of case " << (&c - cases)
                    << " trial " << trial;
        }
    }
}

TEST(ServicesDrawing, ImageBlocksRoundTripInBothPackings) {
    for (int mode : {2, 12}) {
        VirtualPc pc = screen(mode);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 11; ++x) set_pixel(pc, 20 + x, 30 + y, (x * 3 + y) % 16);
        }
        std::vector<uint8_t> block(image_block_size(mode, 11, 7));
        EXPECT_EQ(block.size(), mode == 2 ? 4u + 2 * 7 : 4u + 6 * 7);
        get_image(pc, 30, 36, 20, 30, block);  // corners in either order
        EXPECT_EQ(block[0], 11);
        EXPECT_EQ(block[2], 7);
        VirtualPc copy = screen(mode);
        put_image(copy, 100, 50, block);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 11; ++x) {
                ASSERT_EQ(copy.screen.at(100 + x, 50 + y), pc.screen.at(20 + x, 30 + y)) << mode;
            }
        }
        EXPECT_EQ(copy.screen.at(111, 50), 0);
        EXPECT_EQ(copy.screen.at(99, 50), 0);
    }
}

TEST(ServicesDrawing, ImageBlockPackingIsLeftmostPixelHighest) {
    VirtualPc two = screen(2);
    set_pixel(two, 8, 3, 1);
    set_pixel(two, 15, 3, 1);
    std::vector<uint8_t> capture(6, 0);  // three 16-bit words, as the printer dump holds it
    get_image(two, 15, 3, 8, 3, capture);
    EXPECT_EQ(capture, (std::vector<uint8_t>{8, 0, 1, 0, 0x81, 0}));

    VirtualPc sixteen = screen(12);
    set_pixel(sixteen, 0, 0, 0xA);
    set_pixel(sixteen, 1, 0, 0x3);
    set_pixel(sixteen, 2, 0, 0xF);
    std::vector<uint8_t> block(image_block_size(12, 3, 1));
    get_image(sixteen, 0, 0, 2, 0, block);
    EXPECT_EQ(block, (std::vector<uint8_t>{3, 0, 1, 0, 0xA3, 0xF0}));
}

TEST(ServicesDrawing, ImageBlocksThatDoNotFitAreRefused) {
    VirtualPc pc = screen(12);
    std::vector<uint8_t> small(10);
    expect_error<ServiceError>(
        [&] { get_image(pc, 0, 0, 9, 9, small); },
        "get_image: the block of 10 x 10 pixels needs 54 bytes, the buffer holds 10");
    EXPECT_THROW(get_image(pc, 630, 0, 640, 0, small), ServiceError);
    std::vector<uint8_t> block(image_block_size(12, 10, 10));
    get_image(pc, 0, 0, 9, 9, block);
    EXPECT_THROW(put_image(pc, 631, 0, block), ServiceError);
    EXPECT_THROW(put_image(pc, 0, 0, std::span<const uint8_t>(block).first(20)), ServiceError);
}

TEST(ServicesDrawing, PictureFilesLoadIntoTheBufferAndBadOnesAreRefused) {
    VirtualPc pc = screen(12);
    ScratchFolder folder;
    pc.files.directory = folder.path.string();
    std::vector<uint8_t> block(image_block_size(12, 4, 2));
    set_pixel(pc, 1, 1, 9);
    get_image(pc, 0, 0, 3, 1, block);
    const std::vector<uint8_t> file = image_file_bytes(block);
    folder.write("map.vga", std::string(file.begin(), file.end()));

    std::vector<uint8_t> buffer(64, 0xEE);
    load_image(pc, "MAP.VGA", buffer);  // found without regard to case
    EXPECT_TRUE(std::equal(block.begin(), block.end(), buffer.begin()));
    EXPECT_EQ(buffer[block.size()], 0xEE);  // nothing beyond the data is touched

    struct Case {
        std::vector<uint8_t> bytes;
        size_t buffer;
        const char* message;
    } cases[] = {
        {{0xFD, 0, 0},
         64,
         "load_image: bad.vga: the file is too short for a picture header (3 bytes)"},
        {{0x41, 0, 0, 0, 0, 4, 0, 1, 0, 1, 0},
         64,
         "load_image: bad.vga: not a picture file (first byte 0x41, not 0xFD)"},
        {{0xFD, 0, 0, 0, 0, 200, 0},
         64,
         "load_image: bad.vga: the picture data (200 bytes) is longer than the buffer (64 bytes)"},
        {{0xFD, 0, 0, 0, 0, 8, 0, 1, 0, 1, 0},
         64,
         "load_image: bad.vga: the file ends after 4 of 8 data bytes"},
        {{0xFD, 0, 0, 0, 0, 5, 0, 0x81, 2, 1, 0, 0},
         64,
         "load_image: bad.vga: the picture of 641 x 1 pixels is larger than the 640 x 480 screen"},
        {{0xFD, 0, 0, 0, 0, 5, 0, 4, 0, 4, 0, 0},
         64,
         "load_image: bad.vga: the picture of 4 x 4 pixels needs 12 bytes, the file holds 5"},
    };
    for (const Case& c : cases) {
        write_bytes(folder.path / "bad.vga", c.bytes);
        std::vector<uint8_t> target(c.buffer, 0);
        expect_error<ServiceError>([&] { load_image(pc, "bad.vga", target); }, c.message);
    }
    EXPECT_THROW(load_image(pc, "none.vga", buffer), ServiceError);
}
