/*
 * Turns map polylines into image blocks by drawing them on a virtual PC. A MapPictureSpec carries
 * the video mode, world window and buffer limit of a picture; draw_map_picture projects, clips and
 * draws the lines, then cuts the frame's rectangle out of the screen. picture_on_screen goes the
 * other way and puts such a block on a fresh screen. Both start from prepare_screen, so the frame
 * corner falls on the same pixel in each.
 */
#include "tools/make_map_pictures/map_picture.h"

#include <cmath>
#include <stdexcept>

#include "forecast/maps/coast_lines.h"
#include "forecast/maps/map_panels.h"
#include "forecast/maps/map_pictures.h"
#include "forecast/maps/screen_table.h"
#include "forecast/services/virtual_pc.h"
#include "tools/make_geometry/map_design.h"

using namespace map_design;

namespace {

// A picture as KOVRA places it: the screen's mode, the panel's window, the buffer it is
// loaded into, all from KOVRA's own tables.
MapPictureSpec picture_of(const DisplaySettings& display, MapPanel panel) {
    const ScreenTable& screen = screen_table(display.screen_mode);
    const WorldRectangle w = panel_window(panel, display.screen_mode);
    const bool panels = display.map_layout == MapLayout::four_panels;
    // The values follow the field order of MapPictureSpec, so reordering its fields means
    // reordering these.
    return {map_picture_name(display),
            screen.video_mode,
            w.x1,
            w.y1,
            w.x2,
            w.y2,
            panels ? PANEL_MAP_IMAGE_BYTES : FULL_MAP_IMAGE_BYTES};
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<MapPictureSpec>& kovra_map_pictures() {
    static const std::vector<MapPictureSpec> pictures{
        picture_of({ScreenMode::mode_12, MapLayout::full_size}, MapPanel::full_size),
        picture_of({ScreenMode::mode_9, MapLayout::full_size}, MapPanel::full_size),
        picture_of({ScreenMode::mode_2, MapLayout::full_size}, MapPanel::full_size),
        picture_of({ScreenMode::mode_12, MapLayout::four_panels}, MapPanel::top_left),
    };
    return pictures;
}

namespace {

struct LineStyle {
    int colour;
    uint16_t pattern;
};

// Grid coordinates stay fractional: i = 2.5, j = 3 gives x = 100 + 18 * 1.5 = 127 and y = 50 + 18
// * 2 = 86. Places off the grid get coordinates outside the frame and are left to the clipping.
WorldPlace to_world(const grid_projection::LatLon& p) {
    const grid_projection::GridPoint g = grid_projection::latlon_to_grid(p);
    return {column_world_x(g.i), row_world_y(g.j)};
}

void draw_polylines(VirtualPc& pc, const std::vector<Polyline>& lines, LineStyle style) {
    for (const Polyline& line : lines) {
        // Starting at 1 pairs each point with the one before it, so a line of no points or one
        // point draws nothing.
        for (size_t k = 1; k < line.size(); ++k) {
            // Both ends are converted afresh for each segment, so clipping one segment cannot
            // shift the start of the next.
            WorldPlace a = to_world(line[k - 1]), b = to_world(line[k]);
            if (clip_to_rectangle(FRAME_X1, FRAME_Y1, FRAME_X2, FRAME_Y2, a, b))
                draw_line(pc, float(a.x), float(a.y), float(b.x), float(b.y), style.colour,
                          style.pattern);
        }
    }
}

// The mode and window set here decide every later world-to-pixel conversion, so this must run
// before any drawing.
void prepare_screen(VirtualPc& pc, const MapPictureSpec& picture) {
    init_virtual_pc(pc);
    set_video_mode(pc, picture.video_mode);
    set_world_window(pc, picture.window_x1, picture.window_y1, picture.window_x2,
                     picture.window_y2);
}

}  // namespace

std::vector<uint8_t> draw_map_picture(const MapPictureSpec& picture, const MapLines& lines) {
    VirtualPc pc;
    prepare_screen(pc, picture);
    // With a single drawing colour, the dot pattern tells the lines apart: 0x8080 sets one bit in
    // eight, 0xCCCC two in four, and the coast is solid.
    const bool two_colour = picture.video_mode == 2;
    const LineStyle state = two_colour ? LineStyle{1, 0x8080} : LineStyle{8, SOLID_LINE};
    const LineStyle national = two_colour ? LineStyle{1, 0xCCCC} : LineStyle{7, SOLID_LINE};
    const LineStyle shore = two_colour ? LineStyle{1, SOLID_LINE} : LineStyle{3, SOLID_LINE};
    const int frame_colour = two_colour ? 1 : 7;
    // Borders first, so that the coast is drawn over them where they meet.
    draw_polylines(pc, lines.state, state);
    draw_polylines(pc, lines.national, national);
    draw_polylines(pc, lines.shore, shore);
    // Drawn last, so lines that end on the frame do not break its outline.
    draw_box(pc, FRAME_X1, FRAME_Y1, FRAME_X2, FRAME_Y2, frame_colour);

    const int px1 = int(std::nearbyint(world_to_device_x(pc, FRAME_X1)));
    const int px2 = int(std::nearbyint(world_to_device_x(pc, FRAME_X2)));
    const int py1 = int(std::nearbyint(world_to_device_y(pc, FRAME_Y1)));
    const int py2 = int(std::nearbyint(world_to_device_y(pc, FRAME_Y2)));
    // Both corner pixels belong to the picture, hence the + 1: columns 10 to 20 are 11 pixels.
    const size_t size = image_block_size(picture.video_mode, px2 - px1 + 1, py2 - py1 + 1);
    if (size > picture.buffer_bytes)
        throw std::runtime_error(picture.file_name + ": the picture needs " + std::to_string(size) +
                                 " bytes, KOVRA's buffer holds " +
                                 std::to_string(picture.buffer_bytes));
    // Sized in full before get_image is handed the block to fill.
    std::vector<uint8_t> block(size);
    get_image(pc, FRAME_X1, FRAME_Y1, FRAME_X2, FRAME_Y2, block);
    return block;
}

Framebuffer picture_on_screen(const MapPictureSpec& picture, const std::vector<uint8_t>& block) {
    VirtualPc pc;
    prepare_screen(pc, picture);
    // As KOVRA places it: the frame's top-left pixel of the panel's window.
    const float px = std::nearbyint(world_to_device_x(pc, FRAME_X1));
    // Both corner pixels must be worked out before the reset below, because the conversion depends
    // on the panel's window; put_image then takes them as plain pixel positions.
    const float py = std::nearbyint(world_to_device_y(pc, FRAME_Y1));
    reset_world_window(pc);
    put_image(pc, px, py, block);
    return pc.screen;
}
