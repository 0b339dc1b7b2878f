#include "forecast/maps/screen_table.h"

namespace {

constexpr int WHITE = 15;

const ScreenTable MODE_12 = {
    .mode = ScreenMode::mode_12,
    .video_mode = 12,
    .width = 640,
    .height = 480,
    .last_pixel_row = 479,
    .text_rows = 30,
    .cell_height = 16,
    .full_size_window = {0, 0, 837, 627},
    .full_size_picture = "map.vga",
    .window_set_while_loading = true,
    .key_notice_at_start = false,
    .title = {24, 9},
    .long_titles = true,
    .parameter_block = true,
    .scheme_text = {21, 61},
    .forecast_note = TextPlace{25, 9},
    .smoothing = TextPlace{22, 56},
    .sweep_count = {"Iteration ", {24, 54}, true, {}},
    .hour = {"Hour - ", {23, 56}, true, {}},
    .map_menu = true,
    .map_prompts = {},
    .print_prompt = {23, 35},
    .height_line_colour = 14,
    .vorticity_line_colour = 12,
    .marks_text_colour = WHITE,
    .height_change_line_colour = WHITE,
};

const ScreenTable MODE_9 = {
    .mode = ScreenMode::mode_9,
    .video_mode = 9,
    .width = 640,
    .height = 350,
    .last_pixel_row = 349,
    .text_rows = 25,
    .cell_height = 14,
    .full_size_window = {0, 0, 700, 550},
    .full_size_picture = "map.EGA",
    .window_set_while_loading = false,
    .key_notice_at_start = false,
    .title = {23, 7},
    .long_titles = false,
    .parameter_block = false,
    .scheme_text = {25, 7},
    .forecast_note = TextPlace{24, 7},
    .smoothing = std::nullopt,
    .sweep_count = {"Iter ", {12, 72}, false, {13, 72}},
    .hour = {"Hour", {15, 72}, false, {16, 72}},
    .map_menu = false,
    .map_prompts = {PromptLine{{22, 35}, "To Print Map...Type 'P'...To End 'E'"},
                    PromptLine{{23, 40}, "Type Any Key To Continue"}},
    .print_prompt = {23, 35},
    .height_line_colour = 14,
    .vorticity_line_colour = 12,
    .marks_text_colour = WHITE,
    .height_change_line_colour = WHITE,
};

// Two colours: every line is drawn in colour 1, and the texts keep the colour they have.
const ScreenTable MODE_2 = {
    .mode = ScreenMode::mode_2,
    .video_mode = 2,
    .width = 640,
    .height = 200,
    .last_pixel_row = 199,
    .text_rows = 25,
    .cell_height = 8,
    .full_size_window = {0, 0, 639, 479},
    .full_size_picture = "map.CGA",
    .window_set_while_loading = false,
    .key_notice_at_start = true,
    .title = {23, 7},
    .long_titles = false,
    .parameter_block = false,
    .scheme_text = {25, 7},
    .forecast_note = TextPlace{24, 7},
    .smoothing = std::nullopt,
    .sweep_count = {nullptr, {}, false, {12, 77}},
    .hour = {nullptr, {}, false, {15, 77}},
    .map_menu = false,
    .map_prompts = {},
    .print_prompt = {23, 35},
    .height_line_colour = 1,
    .vorticity_line_colour = 1,
    .marks_text_colour = std::nullopt,
    .height_change_line_colour = std::nullopt,
};

}  // namespace

const ScreenTable& screen_table(ScreenMode mode) {
    switch (mode) {
        case ScreenMode::mode_2:
            return MODE_2;
        case ScreenMode::mode_9:
            return MODE_9;
        case ScreenMode::mode_12:
            break;
    }
    return MODE_12;
}
