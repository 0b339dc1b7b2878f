#include "forecast/driver/display_settings.h"

DisplaySettings display_settings_of(const RunSettings& settings) {
    DisplaySettings display;
    display.screen_mode = settings.screen_mode == 2   ? ScreenMode::mode_2
                          : settings.screen_mode == 9 ? ScreenMode::mode_9
                                                      : ScreenMode::mode_12;
    display.map_layout = settings.map_layout == 4 ? MapLayout::four_panels : MapLayout::full_size;
    display.plot_heights = settings.plot_heights == 1;
    display.plot_vorticity = settings.plot_vorticity == 1;
    return display;
}

float setting_value(ScreenMode mode) {
    return static_cast<float>(static_cast<int>(mode));
}

float setting_value(MapLayout layout) {
    return static_cast<float>(static_cast<int>(layout));
}

float setting_value(ContourStyle style) {
    return static_cast<float>(static_cast<int>(style));
}
