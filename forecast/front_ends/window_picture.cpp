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

WindowSize first_window_size(int room_width, int room_height) {
    const PictureRect picture = picture_rect(room_width, room_height);
    if (picture.width < 320 || picture.height < 240)
        return {320, 240};
    return {picture.width, picture.height};
}
