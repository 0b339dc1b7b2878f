// The background pictures of the maps: which file each layout and screen takes, and the two
// buffers they are loaded into (the four-panel picture serves every quadrant, the full-size
// picture every full-size map).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "forecast/maps/display_settings.h"

constexpr size_t PANEL_MAP_IMAGE_BYTES = 21844;  // four-panel background picture
constexpr size_t FULL_MAP_IMAGE_BYTES = 64876;   // full-size background picture

struct MapPictures {
    std::vector<uint8_t> panel_map_image = std::vector<uint8_t>(PANEL_MAP_IMAGE_BYTES);
    std::vector<uint8_t> full_map_image = std::vector<uint8_t>(FULL_MAP_IMAGE_BYTES);
};

// The background picture file of a layout and screen mode ("map4.vga" for four panels,
// "map.CGA", "map.EGA", "map.vga" for full-size maps on screens 2, 9, 12), or nullptr.
const char* map_picture_name(const DisplaySettings& display);

// The buffer the picture of the layout is loaded into.
std::vector<uint8_t>& layout_picture(MapPictures& pictures, const DisplaySettings& display);
