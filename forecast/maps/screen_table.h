// What differs between the three graphics screens, one table each: the screen itself, where
// the full-size map and its picture go, where every text of a map screen is written, which
// waits the maps end with, and the line colours. The four-panel layout, which only the
// 640 x 480 screen takes, keeps its quadrant windows and titles in map_panels.cpp.
//
// The text places are rows and columns of the screen's text grid (80 columns; 30 rows of 16
// pixels on the 640 x 480 screen, 25 rows of 14 or 8 pixels on the others). The frame, grid
// and these places are laid out so that nothing collides on any screen; make_geometry
// --layout checks this table for it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "forecast/maps/display_settings.h"

struct WorldRectangle {
    float x1, y1, x2, y2;  // world units; (x1, y1) at the top-left pixel
};

struct TextPlace {
    int row = 0, column = 0;
};

// A progress text of the time loop: a caption, then the value in a place of its own or on the
// caption's row right after it; without a caption, the value alone.
struct ProgressText {
    const char* caption = nullptr;
    TextPlace caption_at{};
    bool value_after_caption = false;
    TextPlace value_at{};  // when the value has a place of its own
};

struct PromptLine {
    TextPlace at;
    const char* text;
};

struct ScreenTable {
    ScreenMode mode;
    int video_mode;  // set_video_mode's number
    int width, height;
    int16_t last_pixel_row;  // the printer dump scans rows 0 to this
    int text_rows;
    int cell_height;  // pixels of a text row

    // The full-size map: its world window and picture. The 640 x 480 screen also has its
    // window set while the geometry and fonts are loaded.
    WorldRectangle full_size_window;
    const char* full_size_picture;
    bool window_set_while_loading;

    // Start-up: the notice of the map keys before the settings (the screen without a menu bar
    // and without prompts).
    bool key_notice_at_start;

    // Full-size titles: one place for every map; the 640 x 480 screen takes the long forms
    // and the run-parameter block beside the analysis.
    TextPlace title;
    bool long_titles;
    bool parameter_block;
    // The analysis map's note of a scheme other than the classic one (under the parameter
    // block, or on the last row under the title).
    TextPlace scheme_text;
    // The forecast maps' note of the valid time and the height unit on such a scheme, on the
    // row under the title ("valid 25/00Z, heights in dam"). Each screen has that row free; the
    // four-panel layout has no row for it and shows none.
    std::optional<TextPlace> forecast_note;

    // The time loop's progress texts.
    std::optional<TextPlace> smoothing;  // "SMOOTHING" or its blanks
    ProgressText sweep_count;
    ProgressText hour;

    // How a full-size map ends: the menu bar, or these prompt lines and a key.
    bool map_menu;
    std::array<std::optional<PromptLine>, 2> map_prompts;
    TextPlace print_prompt;  // the height-change maps' print prompt, where there is no menu bar

    // Line and text colours.
    int height_line_colour;
    int vorticity_line_colour;
    std::optional<int> marks_text_colour;          // set before the extremum marks are lettered
    std::optional<int> height_change_line_colour;  // for the first height-change map
};

const ScreenTable& screen_table(ScreenMode mode);
