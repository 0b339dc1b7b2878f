// The window front end (SDL2): shows the screen in a resizable window and turns the keys
// pressed there into key texts for poll_key. Closing the window ends the program as end_program
// does.
#pragma once

#include <string>

#include "virtual_pc.h"

// Where the picture goes in a window of this size (pixels): the largest 4:3 rectangle that
// fits, centred, the rest black. Every screen is shown at 4:3, as a monitor of the time showed
// the 640 x 200 and 640 x 350 screens; when the window holds a whole multiple of 640 x 480, the
// picture is that multiple, so that pixels of the 640 x 480 screen are whole squares.
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureRect&) const = default;
};
PictureRect picture_rect(int window_width, int window_height);

// Opens the window and installs the hooks in pc.front when a display is named (DISPLAY or
// WAYLAND_DISPLAY) and SDL can open a window on it; else false with the reason (also when the
// program was built without SDL2).
bool install_window_front_end(VirtualPc& pc, std::string* error);
