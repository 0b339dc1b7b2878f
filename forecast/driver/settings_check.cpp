#include "forecast/driver/settings_check.h"

#include "forecast/model/number_text.h"

std::optional<std::string> check_display_settings(const RunSettings& settings) {
    const float layout = settings.map_layout;
    const float mode = settings.screen_mode;
    if (layout != 1 && layout != 4) {
        return "map_layout is " + number_text(layout) +
               "; the values allowed are 1 (one full-size map per screen) and 4 (four panels)";
    }
    if (mode != 2 && mode != 9 && mode != 12) {
        return "screen_mode is " + number_text(mode) +
               "; the values allowed are 2 (640 x 200), 9 (640 x 350) and 12 (640 x 480)";
    }
    if (layout == 4 && mode != 12) {
        return "map_layout 4 (four panels) needs screen_mode 12; screen_mode is " +
               number_text(mode) + " (use map_layout 1 on screens 2 and 9)";
    }
    return std::nullopt;
}

std::optional<std::string> check_run_settings(const RunSettings& settings) {
    if (auto refusal = check_display_settings(settings))
        return refusal;
    return check_model_settings(settings);
}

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
