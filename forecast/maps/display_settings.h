// The display settings as the maps act on them. The settings file holds numbers; once start-up
// has checked them they are turned, once, into these enumerations, and every map decides by
// them (and by the screen's table, screen_table.h) rather than by numbers compared at each
// use. The graphics operations keep their numeric arguments: setting_value gives the number
// each one is handed.
#pragma once

enum class ScreenMode { mode_2 = 2, mode_9 = 9, mode_12 = 12 };  // 640 x 200, 350, 480
enum class MapLayout { full_size = 1, four_panels = 4 };
enum class ContourStyle { solid_labelled = 0, patterned = 1 };  // the two styles the maps use

struct DisplaySettings {
    ScreenMode screen_mode = ScreenMode::mode_12;
    MapLayout map_layout = MapLayout::full_size;
    bool plot_heights = false;
    bool plot_vorticity = false;
};

float setting_value(ScreenMode mode);
float setting_value(MapLayout layout);
float setting_value(ContourStyle style);
