// The menu bar of the full-size map on the 640 x 480 screen. All positions are physical
// pixels and text cells of that screen: the caller has reset the world window.
#include "forecast/graphics/map_menu.h"

#include <array>

namespace {

struct MenuButton {
    const char* label;
    int x1, x2;          // box from (x1, 410) to (x2, 440), pixels
    int text_column;     // label at text row 27
    int fill_x, fill_y;  // a point inside the box, clear of the label
    int digit_x;         // the key digit's pen, y 420
    float digit;
    const char* key;  // the key a click on the box gives
};

constexpr std::array<MenuButton, 3> MENU_BUTTONS = {{
    {"Prnt", 50, 90, 8, 55, 420, 70, 1, "1"},
    {"Cont", 203, 243, 27, 213, 420, 223, 2, "2"},
    {"End", 350, 390, 46, 353, 415, 370, 3, "3"},
}};
constexpr int BUTTON_TOP = 410;
constexpr int BUTTON_BOTTOM = 440;
constexpr int LABEL_ROW = 27;
constexpr int DIGIT_Y = 420;
constexpr int WHITE = 15;
constexpr int LIGHT_GREY = 7;
constexpr int DARK_GREY = 8;

void draw_buttons(VirtualPc& pc, const StrokeFonts& fonts, float screen_mode) {
    for (const MenuButton& button : MENU_BUTTONS) {
        draw_box(pc, static_cast<float>(button.x1), BUTTON_TOP, static_cast<float>(button.x2),
                 BUTTON_BOTTOM, WHITE);
        move_cursor(pc, LABEL_ROW, button.text_column);
        put_text(pc, button.label, true);
        paint_region(pc, static_cast<float>(button.fill_x), static_cast<float>(button.fill_y),
                     DARK_GREY, WHITE);
        int16_t x = static_cast<int16_t>(button.digit_x);
        int16_t y = DIGIT_Y;
        draw_number_label(pc, fonts, x, y, 1, WHITE, button.digit, 2, screen_mode);
    }
}

// The drawn boxes, for a window to press with a click while the menu waits.
void offer_clicks(VirtualPc& pc) {
    pc.keys.click_boxes.clear();
    for (const MenuButton& button : MENU_BUTTONS)
        pc.keys.click_boxes.push_back(
            {button.x1, BUTTON_TOP, button.x2, BUTTON_BOTTOM, button.key});
}

void press(VirtualPc& pc, const MenuButton& button) {
    paint_region(pc, static_cast<float>(button.fill_x), static_cast<float>(button.fill_y),
                 LIGHT_GREY, WHITE);
}

}  // namespace

void run_map_menu(VirtualPc& pc, const StrokeFonts& fonts, PrinterDump& dump, float screen_mode) {
    if (screen_mode == 12) {
        draw_buttons(pc, fonts, screen_mode);
        offer_clicks(pc);
    }

    std::string key;
    while (key.empty()) key = poll_key(pc);
    pc.keys.click_boxes.clear();

    if (key == "p" || key == "P" || key == "1") {
        press(pc, MENU_BUTTONS[0]);
        reset_world_window(pc);
        dump_screen_to_printer(pc, dump, screen_mode);
    } else if (key == "c" || key == "C" || key == "2") {
        press(pc, MENU_BUTTONS[1]);
    } else if (key == "e" || key == "E" || key == "3") {
        press(pc, MENU_BUTTONS[2]);
        end_program(pc);
    }
}
