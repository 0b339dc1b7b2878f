// The keys of a web page as the program's key texts: the names a browser gives a pressed key
// (KeyboardEvent.key) turned into the texts the window front end gives the same keys.
#pragma once

#include <string>
#include <string_view>

// A printable ASCII character is itself; Enter "\r", Backspace "\b", Escape "\x1b", Tab "\t";
// the arrows, Home, End, PageUp, PageDown, Insert, Delete and F1..F10 the two-character texts of
// the old keyboard ("\0H" for ArrowUp, "\0;" for F1). Any other name (Shift, F11, a letter beyond
// ASCII) is "": the key means nothing to the program.
std::string web_key_text(std::string_view name);
