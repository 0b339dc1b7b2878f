// The window front end (SDL2): shows the screen in a resizable window and turns the keys
// pressed there into key texts for poll_key. Closing the window ends the program as end_program
// does.
//
// The window lives in a module of its own, kovra_window.so, which install_window_front_end
// opens only when a window is asked for: a headless run never loads SDL2 or the display
// libraries behind it. The module is looked for beside the program (the build tree), then in
// ../<libdir>/kovra beside the program's folder and in the installation's lib folder.
#pragma once

#include <optional>
#include <string>

#include "forecast/services/virtual_pc.h"

// Where the picture goes in a window of this size (pixels): the largest 4:3 rectangle that
// fits, centred, the rest black. Every screen is shown at 4:3, as a monitor of the time showed
// the 640 x 200 and 640 x 350 screens; when the window holds a whole multiple of 640 x 480, the
// picture is that multiple, so that pixels of the 640 x 480 screen are whole squares.
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureRect&) const = default;
};
PictureRect picture_rect(int window_width, int window_height);

// The screen pixel under window pixel (x, y) when a picture_width x picture_height screen is
// shown in picture (the same scaling the window draws with); nullopt outside the picture.
struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
std::optional<ScreenPoint> screen_point(const PictureRect& picture, int picture_width,
                                        int picture_height, int x, int y);

// The size the window opens at on a desktop with this much room (pixels, the window's frame
// taken off): the picture that picture_rect gives for that room, so a whole multiple of
// 640 x 480 where one nearly fills it and the largest 4:3 size otherwise, at least 320 x 240.
struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};
WindowSize first_window_size(int room_width, int room_height);

// Opens the window and installs the hooks in pc.front when a display is named (DISPLAY or
// WAYLAND_DISPLAY), the window module is found and SDL can open a window on the display; else
// false with the reason in one line.
bool install_window_front_end(VirtualPc& pc, std::string* error);

// The module's two entry points, looked up by name. The interface number changes whenever
// VirtualPc or the entry's arguments change, so a module of another build is refused rather
// than run on a record it does not know.
constexpr int KOVRA_WINDOW_INTERFACE = 2;
#define KOVRA_WINDOW_EXPORT __attribute__((visibility("default")))
extern "C" KOVRA_WINDOW_EXPORT int kovra_window_interface();
extern "C" KOVRA_WINDOW_EXPORT bool kovra_window_install(VirtualPc& pc, std::string* error);
