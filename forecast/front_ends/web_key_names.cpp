/*
 * Translates a browser's key name in two steps: to this program's own key name, then through
 * named_key_text to the text the key types. Single characters skip both steps, and a name that
 * matches nothing ends as an empty string.
 */
#include "forecast/front_ends/web_key_names.h"

#include <array>
#include <utility>

#include "forecast/front_ends/key_names.h"

namespace {

// The browser's names of the keys that give no character, and the names of the same keys in
// key_names.h.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> BROWSER_KEYS = {{
    {"Enter", "enter"},      {"Backspace", "backspace"},
    {"Escape", "esc"},       {"Esc", "esc"},
    {"Tab", "tab"},          {"ArrowUp", "up"},
    {"ArrowDown", "down"},   {"ArrowLeft", "left"},
    {"ArrowRight", "right"}, {"Up", "up"},
    {"Down", "down"},        {"Left", "left"},
    {"Right", "right"},      {"Home", "home"},
    {"End", "end"},          {"PageUp", "pgup"},
    {"PageDown", "pgdn"},    {"Insert", "ins"},
    {"Delete", "del"},
}};

// F1..F10, written as the browser writes them (no leading zero).
bool is_function_key(std::string_view name) {
    // The length limit keeps the number below to two digits. "F10" gives 10 and passes, "F11"
    // gives 11 and fails, "F01" is refused here.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F' || name[1] == '0')
        return false;
    int number = 0;
    for (char ch : name.substr(1)) {
        if (ch < '0' || ch > '9')
            return false;
        number = number * 10 + (ch - '0');
    }
    return number >= 1 && number <= 10;
}

}  // namespace

std::string web_key_text(std::string_view name) {
    // Bytes above 126 fail this test whether char is signed or not.
    if (name.size() == 1)
        return name[0] >= 32 && name[0] <= 126 ? std::string(name) : std::string();
    std::string_view key_name;
    for (const auto& [browser, ours] : BROWSER_KEYS)
        if (name == browser)
            key_name = ours;
    if (key_name.empty() && is_function_key(name))
        key_name = name;
    const std::optional<std::string_view> text =
        key_name.empty() ? std::nullopt : named_key_text(key_name);
    // Built from the view with its length, so a text that starts with a zero byte is kept whole.
    return text ? std::string(*text) : std::string();
}
