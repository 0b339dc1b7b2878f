// The map pictures: their file headers, their blocks against KOVRA's buffers and the frame,
// the committed files against what the tool draws now, and the map where it belongs.
#include <gtest/gtest.h>

#include <cmath>

#include "forecast/services/virtual_pc.h"
#include "tests/tools/data_test_support.h"
#include "tools/make_geometry/map_design.h"
#include "tools/make_geometry/screen_layout.h"
#include "tools/make_map_pictures/map_picture.h"

namespace {

// The coast lines are read from disk at the first call and kept in the static for the rest of the
// run, so the tests that draw pictures share one copy and the returned reference stays valid.
const MapLines& shipped_lines() {
    static const MapLines lines =
        read_map_lines(std::string(SOURCE_ROOT) + "/tools/data_sources/coast");
    return lines;
}

// Low byte first: the bytes 0x34, 0x12 give 0x1234. The casts to uint8_t matter where char is
// signed, since a byte such as 0x90 would otherwise turn negative and fill the upper bits. The
// caller must make sure that at + 1 lies inside the string.
int word(const std::string& bytes, size_t at) {
    return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8;
}

// The frame's pixel rectangle in a picture's window.
struct PixelRect {
    // Both corners belong to the rectangle, so its width is x2 - x1 + 1 and its height y2 - y1 +
    // 1.
    int x1, y1, x2, y2;
};
PixelRect frame_pixels(const MapPictureSpec& picture) {
    VirtualPc pc;
    init_virtual_pc(pc);
    set_video_mode(pc, picture.video_mode);
    set_world_window(pc, picture.window_x1, picture.window_y1, picture.window_x2,
                     picture.window_y2);
    // nearbyint goes to the nearest pixel, and by default a value halfway between two goes to the
    // even one: 52.5 gives 52. The tests below round the same way, so their positions can be
    // compared with these.
    auto px = [&](float x) { return int(std::nearbyint(world_to_device_x(pc, x))); };
    auto py = [&](float y) { return int(std::nearbyint(world_to_device_y(pc, y))); };
    return {px(map_design::FRAME_X1), py(map_design::FRAME_Y1), px(map_design::FRAME_X2),
            py(map_design::FRAME_Y2)};
}

}  // namespace

TEST(MapPictures, FilesHaveTheHeaderAndOneBlockOfTheFrameThatFitsItsBuffer) {
    for (const MapPictureSpec& picture : kovra_map_pictures()) {
        SCOPED_TRACE(picture.file_name);
        const std::string file = read_whole_file(data_path(picture.file_name));
        // Seven header bytes and the block's two size words, 11 bytes together, must be there
        // before word() reads as far as byte 10.
        ASSERT_GE(file.size(), 11u);
        EXPECT_EQ(uint8_t(file[0]), 0xFD);
        const size_t length = size_t(word(file, 5));
        // The length in bytes 5 and 6 counts the block alone, which starts at byte 7: a length of
        // 100 means a file of 107 bytes.
        EXPECT_EQ(file.size(), 7 + length);
        EXPECT_LE(length, picture.buffer_bytes);
        const PixelRect r = frame_pixels(picture);
        const int width = word(file, 7), height = word(file, 9);
        EXPECT_EQ(width, r.x2 - r.x1 + 1);
        EXPECT_EQ(height, r.y2 - r.y1 + 1);
        EXPECT_EQ(length, image_block_size(picture.video_mode, width, height));
    }
}

TEST(MapPictures, CommittedFilesAreWhatTheToolDraws) {
    for (const MapPictureSpec& picture : kovra_map_pictures()) {
        const std::vector<uint8_t> block = draw_map_picture(picture, shipped_lines());
        const std::string file = read_whole_file(data_path(picture.file_name));
        // substr(7) throws when the file is shorter than 7 bytes, so the size is asserted first.
        // The header takes no part in this comparison.
        ASSERT_GE(file.size(), 7u) << picture.file_name;
        EXPECT_EQ(file.substr(7), std::string(block.begin(), block.end()))
            << picture.file_name << " is out of date";
    }
}

TEST(MapPictures, PutBackAtTheFrameCornerTheyShowTheFrameAndTheCoastWhereTheGridPutsIt) {
    for (const MapPictureSpec& picture : kovra_map_pictures()) {
        SCOPED_TRACE(picture.file_name);
        const Framebuffer screen =
            picture_on_screen(picture, draw_map_picture(picture, shipped_lines()));
        const PixelRect r = frame_pixels(picture);
        const int frame_colour = picture.video_mode == 2 ? 1 : 7;
        // The frame outline lies on the frame's pixel rectangle, nothing outside it is drawn.
        for (int x = r.x1; x <= r.x2; ++x) {
            ASSERT_EQ(screen.at(x, r.y1), frame_colour);
            ASSERT_EQ(screen.at(x, r.y2), frame_colour);
        }
        for (int y = r.y1; y <= r.y2; ++y) ASSERT_EQ(screen.at(r.x1, y), frame_colour);
        // Stray pixels are counted and reported once, so a badly placed picture gives one failure
        // with a number instead of one for every pixel.
        int outside = 0;
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                if ((x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2) && screen.at(x, y) != 0)
                    ++outside;
        EXPECT_EQ(outside, 0);

        // Coast pixels near the grid positions of a few coastal places, none in the middle of
        // Iowa or of Hudson Bay.
        VirtualPc pc;
        init_virtual_pc(pc);
        set_video_mode(pc, picture.video_mode);
        set_world_window(pc, picture.window_x1, picture.window_y1, picture.window_x2,
                         picture.window_y2);
        const int coast = picture.video_mode == 2 ? 1 : 3;
        // Takes a place from latitude and longitude to grid column and row, then to world units
        // and to a pixel, and looks for the coast colour in the square around it. Radius 3 gives 7
        // by 7 = 49 pixels, which leaves room for rounding and a simplified coast line.
        auto coast_near = [&](double lat, double lon, int radius) {
            const auto g = grid_projection::latlon_to_grid({lat, lon});
            const int cx =
                int(std::nearbyint(world_to_device_x(pc, float(map_design::column_world_x(g.i)))));
            const int cy =
                int(std::nearbyint(world_to_device_y(pc, float(map_design::row_world_y(g.j)))));
            int found = 0;
            // The bounds stand before screen.at() in the condition, so the part of the square
            // beyond the screen's edge is skipped and not read.
            for (int y = cy - radius; y <= cy + radius; ++y)
                for (int x = cx - radius; x <= cx + radius; ++x)
                    if (x >= 0 && y >= 0 && x < screen.width && y < screen.height &&
                        screen.at(x, y) == coast)
                        ++found;
            return found > 0;
        };
        EXPECT_TRUE(coast_near(41.9, -87.6, 3)) << "Chicago on Lake Michigan";
        EXPECT_TRUE(coast_near(29.3, -94.8, 3)) << "Galveston";
        EXPECT_TRUE(coast_near(37.8, -122.5, 3)) << "San Francisco";
        EXPECT_TRUE(coast_near(58.8, -94.2, 3)) << "Churchill on Hudson Bay";
        if (picture.video_mode != 2) {  // on the two-colour screen every line is colour 1
            EXPECT_FALSE(coast_near(42.0, -93.5, 3)) << "middle of Iowa";
            EXPECT_FALSE(coast_near(60.0, -86.0, 3)) << "middle of Hudson Bay";
        }
    }
}

TEST(MapPictures, LayoutCheckMapsWorldUnitsAsTheScreenDoes) {
    // The layout check works out pixel boxes without a screen; they must be the pixels the
    // virtual PC draws at.
    for (const MapPictureSpec& picture : kovra_map_pictures()) {
        VirtualPc pc;
        init_virtual_pc(pc);
        set_video_mode(pc, picture.video_mode);
        set_world_window(pc, picture.window_x1, picture.window_y1, picture.window_x2,
                         picture.window_y2);
        const screen_layout::WorldWindow w{picture.window_x1, picture.window_y1, picture.window_x2,
                                           picture.window_y2};
        // -30 lies left of a window that begins at 0, so positions off the screen can be compared
        // as well, and 573.5 is a value between whole world units. Both sides are rounded first,
        // because the pixel has to agree and not the last bits of the position.
        for (float v : {-30.0f, 0.0f, 52.0f, 100.0f, 392.0f, 532.0f, 573.5f, 837.0f}) {
            EXPECT_EQ(std::nearbyint(world_to_device_x(pc, v)),
                      std::nearbyint(screen_layout::world_to_pixel_x(w, pc.screen.width, v)));
            EXPECT_EQ(std::nearbyint(world_to_device_y(pc, v)),
                      std::nearbyint(screen_layout::world_to_pixel_y(w, pc.screen.height, v)));
        }
    }
}
