// The keys that have names, and the text each gives the program: Enter "\r", Esc "\x1b",
// Backspace "\b", Tab "\t", Space " ", and the extended keys the character 0 then the key's
// scan code ("\0H" for Up, "\0;" for F1). The key scripts and the web page's keys both read it.
#pragma once

#include <optional>
#include <string_view>

// The text of the key named name, letter case ignored ("Enter", "up", "PgUp", "F10"), or
// nothing for a name no key has.
std::optional<std::string_view> named_key_text(std::string_view name);
