#include "forecast/driver/error_line.h"

#include <algorithm>

std::string standard_error_line(const std::string& message) {
    if (message.size() <= MAX_STANDARD_ERROR_LINE) {
        return message;
    }
    const size_t tail = MAX_STANDARD_ERROR_LINE / 4;
    const size_t head = MAX_STANDARD_ERROR_LINE - tail;
    const size_t left_out = message.size() - head - tail;
    return message.substr(0, head) + " ... (" + std::to_string(left_out) +
           " characters left out) ... " + message.substr(message.size() - tail);
}

std::vector<std::string> error_screen_lines(const std::string& message, int columns, int rows) {
    const size_t width = columns > 1 ? static_cast<size_t>(columns - 1) : 1;
    const size_t row_count = rows > 0 ? static_cast<size_t>(rows) : 1;
    std::vector<std::string> lines;
    size_t at = 0;
    while (lines.size() < row_count && message.size() - at > width) {
        size_t cut = message.rfind(' ', at + width);
        if (cut == std::string::npos || cut <= at) {
            cut = at + width;
        }
        lines.push_back(message.substr(at, cut - at));
        at = message[cut] == ' ' ? cut + 1 : cut;
    }
    if (lines.size() < row_count) {
        lines.push_back(message.substr(at));
    }
    return lines;
}
