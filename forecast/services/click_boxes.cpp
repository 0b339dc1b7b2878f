// The boxes of a wait that a click presses in place of a key.
#include "forecast/services/virtual_pc.h"

std::string clicked_key(const Keyboard& keys, int x, int y) {
    for (const ClickBox& box : keys.click_boxes)
        if (x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2)
            return box.key;
    return "";
}
