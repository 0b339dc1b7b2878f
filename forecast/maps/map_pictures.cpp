#include "forecast/maps/map_pictures.h"

#include "forecast/maps/screen_table.h"

const char* map_picture_name(const DisplaySettings& display) {
    if (display.map_layout == MapLayout::four_panels) {
        return "map4.vga";
    }
    return screen_table(display.screen_mode).full_size_picture;
}

std::vector<uint8_t>& layout_picture(MapPictures& pictures, const DisplaySettings& display) {
    return display.map_layout == MapLayout::four_panels ? pictures.panel_map_image
                                                        : pictures.full_map_image;
}
