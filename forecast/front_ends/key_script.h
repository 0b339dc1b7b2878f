// Key scripts: the keys and answer lines a headless run is given.
//
// A script is text. Every character is one key as typed, except:
//   {Name}     a named key: {Enter} {Esc} {Backspace} {Tab} {Space} {Up} {Down} {Left} {Right}
//              {Home} {End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10} (names ignore letter case)
//   {x}        the single character x as a key, for the characters that are special here:
//              {{} {}} {#}
//   {Line:TEXT} a whole answer line, taken as typed up to Enter; "}}" inside TEXT is one "}"
//   line breaks are ignored (use {Enter} for the key), and a line whose first character is "#"
//   is a comment.
// Only printable ASCII characters are keys; anything else is refused with its position.
// A script (an argument, a file, or one line of a stream) holds at most MAX_KEY_SCRIPT_BYTES;
// a whole run takes a few dozen keys, and the bound keeps a script's items to a few megabytes.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

constexpr size_t MAX_KEY_SCRIPT_BYTES = 65536;

struct KeyScriptItem {
    enum class Kind { key, line } kind = Kind::key;
    std::string text;  // the key text (as poll_key gives it) or the answer line
    bool operator==(const KeyScriptItem&) const = default;
};

// Parses one script text into items appended to items. On a bad script returns false with
// error set to "<cause> at line L, character C" (positions from 1; only the character when
// the text is one line).
bool parse_key_script(std::string_view text, std::deque<KeyScriptItem>& items, std::string* error);

// A script being played: the items not yet used, and the stream the rest comes from when the
// script is read from standard input (read a line at a time, so a person at a terminal can
// type it while the program runs).
struct KeyScript {
    std::deque<KeyScriptItem> items;
    std::FILE* more = nullptr;  // not owned; read until its end
    std::string more_name;      // for messages, e.g. "standard input"
    int more_lines_read = 0;
};

// The next item, taken out of the script; false when the script has run out. A bad line read
// from the stream is a ServiceError naming the stream and the line.
bool next_script_item(KeyScript& script, KeyScriptItem& item);
// Looks at the next item without taking it.
const KeyScriptItem* peek_script_item(KeyScript& script);

// The script text of a --keys argument: the text itself, "@FILE" for the contents of a file
// (the error names the file), "-" for standard input (left to the stream).
bool load_key_script(std::string_view argument, KeyScript& script, std::string* error);
