// The map background pictures of KOVRA, drawn on the virtual PC's own screen.
//
// Each picture is drawn on the screen mode that shows it, in the world window of the panel
// it is made for: every coastline and border point goes from latitude and longitude through
// the grid projection to fractional grid coordinates (i, j), then to world x, y by the grid's
// world coordinates, exactly as the model's grid points are placed, so the contours and the
// coast agree. Lines are clipped to the map frame, the frame outline is drawn, and the frame's
// pixel rectangle is taken as one image block with get_image. KOVRA puts the block back with
// put_image at the frame's top-left pixel of the same window, so it lands where it was drawn.
//
// Colours keep the coast visible but quieter than the contours (heights 14, vorticity 12):
// coast cyan (3), national borders and the frame light grey (7), state and province borders
// dark grey (8, which the printer dump leaves blank). On the two-colour screen everything is
// colour 1, the borders dotted so that the small map stays readable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make_map_pictures/map_lines.h"

struct MapPictureSpec {
    std::string file_name;                             // as KOVRA loads it
    int video_mode;                                    // the screen it is drawn on: 2, 9 or 12
    float window_x1, window_y1, window_x2, window_y2;  // world window of the panel
    size_t buffer_bytes;  // the KOVRA buffer the picture is loaded into
};

// map.vga, map.EGA, map.CGA (full size, modes 12, 9, 2) and map4.vga (the top-left quadrant
// of the four-panel screen; the quadrants differ only by a shift, so one picture serves all).
const std::vector<MapPictureSpec>& kovra_map_pictures();

// The image block (4-byte size words and pixel rows) of one picture. A block larger than the
// picture's buffer is refused.
std::vector<uint8_t> draw_map_picture(const MapPictureSpec& picture, const MapLines& lines);

// The same drawing left on a whole screen, for looking at: returns the screen's framebuffer
// after putting the block at the frame's corner on a fresh screen.
struct Framebuffer;
Framebuffer picture_on_screen(const MapPictureSpec& picture, const std::vector<uint8_t>& block);
