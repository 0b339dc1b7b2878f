#include "forecast/front_ends/front_end_window.h"

PictureRect picture_rect(int window_width, int window_height) {
    if (window_width <= 0 || window_height <= 0)
        return {};
    long width = window_width, height = window_width * 3L / 4;
    if (height > window_height) {
        height = window_height;
        width = window_height * 4L / 3;
    }
    // Whole multiples of 640 x 480 when they lose little of the window.
    const long times = width / 640;
    if (times >= 1 && width - 640 * times <= width / 8) {
        width = 640 * times;
        height = 480 * times;
    }
    return {static_cast<int>((window_width - width) / 2),
            static_cast<int>((window_height - height) / 2), static_cast<int>(width),
            static_cast<int>(height)};
}

std::optional<ScreenPoint> screen_point(const PictureRect& picture, int picture_width,
                                        int picture_height, int x, int y) {
    const long dx = long{x} - picture.x, dy = long{y} - picture.y;
    if (picture.width <= 0 || picture.height <= 0 || dx < 0 || dy < 0 || dx >= picture.width ||
        dy >= picture.height)
        return std::nullopt;
    // The screen pixel under the window pixel's centre, as nearest-neighbour scaling picks it.
    return ScreenPoint{static_cast<int>((2 * dx + 1) * picture_width / (2L * picture.width)),
                       static_cast<int>((2 * dy + 1) * picture_height / (2L * picture.height))};
}

WindowSize first_window_size(int room_width, int room_height) {
    const PictureRect picture = picture_rect(room_width, room_height);
    if (picture.width < 320 || picture.height < 240)
        return {320, 240};
    return {picture.width, picture.height};
}
