#include "forecast/front_ends/key_names.h"

#include <array>

namespace {

struct NamedKey {
    std::string_view name;
    std::string_view text;
};

using namespace std::string_view_literals;

// Extended keys give the character 0 and the key's scan code.
constexpr std::array<NamedKey, 26> NAMED_KEYS = {{
    {"enter", "\r"sv}, {"esc", "\x1b"sv},  {"escape", "\x1b"sv}, {"backspace", "\b"sv},
    {"tab", "\t"sv},   {"space", " "sv},   {"up", "\0H"sv},      {"down", "\0P"sv},
    {"left", "\0K"sv}, {"right", "\0M"sv}, {"home", "\0G"sv},    {"end", "\0O"sv},
    {"pgup", "\0I"sv}, {"pgdn", "\0Q"sv},  {"ins", "\0R"sv},     {"del", "\0S"sv},
    {"f1", "\0;"sv},   {"f2", "\0<"sv},    {"f3", "\0="sv},      {"f4", "\0>"sv},
    {"f5", "\0?"sv},   {"f6", "\0@"sv},    {"f7", "\0A"sv},      {"f8", "\0B"sv},
    {"f9", "\0C"sv},   {"f10", "\0D"sv},
}};

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        const char ch = a[k] >= 'A' && a[k] <= 'Z' ? static_cast<char>(a[k] - 'A' + 'a') : a[k];
        if (ch != b[k])
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string_view> named_key_text(std::string_view name) {
    for (const NamedKey& key : NAMED_KEYS)
        if (same_ignoring_case(name, key.name))
            return key.text;
    return std::nullopt;
}
