#include "forecast/front_ends/web_key_names.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, char>, 5> PLAIN_KEYS = {{
    {"Enter", '\r'},
    {"Backspace", '\b'},
    {"Escape", '\x1b'},
    {"Esc", '\x1b'},
    {"Tab", '\t'},
}};

// The second character of the extended keys' texts.
constexpr std::array<std::pair<std::string_view, char>, 14> EXTENDED_KEYS = {{
    {"ArrowUp", 'H'},
    {"ArrowDown", 'P'},
    {"ArrowLeft", 'K'},
    {"ArrowRight", 'M'},
    {"Up", 'H'},
    {"Down", 'P'},
    {"Left", 'K'},
    {"Right", 'M'},
    {"Home", 'G'},
    {"End", 'O'},
    {"PageUp", 'I'},
    {"PageDown", 'Q'},
    {"Insert", 'R'},
    {"Delete", 'S'},
}};

}  // namespace

std::string web_key_text(std::string_view name) {
    if (name.size() == 1)
        return name[0] >= 32 && name[0] <= 126 ? std::string(name) : std::string();
    for (const auto& [key, text] : PLAIN_KEYS)
        if (name == key)
            return std::string(1, text);
    for (const auto& [key, second] : EXTENDED_KEYS)
        if (name == key)
            return std::string{'\0', second};
    // F1..F10: ';' for F1 on to 'D' for F10.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (char ch : name.substr(1)) {
            if (ch < '0' || ch > '9')
                return "";
            number = number * 10 + (ch - '0');
        }
        if (number >= 1 && number <= 10 && name[1] != '0')
            return std::string{'\0', static_cast<char>(';' + number - 1)};
    }
    return "";
}
