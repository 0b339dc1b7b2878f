#include "forecast/front_ends/key_script.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "forecast/front_ends/key_names.h"
#include "forecast/services/service_error.h"
#include "safe_input/safe_input.h"

namespace {

bool is_printable(char ch) {
    return ch >= 32 && ch <= 126;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

std::string describe(char ch) {
    char code[48];
    std::snprintf(code, sizeof code, "character code 0x%02X is not a key",
                  static_cast<unsigned>(static_cast<unsigned char>(ch)));
    return code;
}

}  // namespace

std::string key_script_too_long() {
    return "longer than " + std::to_string(MAX_KEY_SCRIPT_BYTES) +
           " bytes, the most a key script may hold";
}

namespace {

// What reading one brace form gave: the item and the position after it, or a fault with its
// cause and the position it names.
struct BraceForm {
    KeyScriptItem item;
    size_t next = 0;
    std::string fault;
    size_t fault_at = 0;
};

BraceForm fault(std::string cause, size_t at) {
    BraceForm form;
    form.fault = std::move(cause);
    form.fault_at = at;
    return form;
}

// {Line:TEXT}: the answer line up to the closing brace, "}}" inside it one "}".
BraceForm answer_line_at(std::string_view text, size_t open) {
    std::string answer;
    for (size_t j = open + 6; j < text.size();) {
        const char c = text[j];
        if (c == '}' && j + 1 < text.size() && text[j + 1] == '}') {
            answer += '}';
            j += 2;
            continue;
        }
        if (c == '}')
            return {{KeyScriptItem::Kind::line, std::move(answer)}, j + 1, {}, 0};
        if (c == '\r' || c == '\n')
            break;
        if (!is_printable(c))
            return fault(describe(c) + " of an answer line", j);
        answer += c;
        ++j;
    }
    return fault("unclosed {Line:", open);
}

// {Name}: a named key.
BraceForm named_key_at(std::string_view text, size_t open) {
    const size_t close = text.find_first_of("}\r\n", open + 1);
    if (close == std::string_view::npos || text[close] != '}')
        return fault("unclosed {", open);
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (name.empty())
        return fault("empty {}", open);
    if (const std::optional<std::string_view> key = named_key_text(name))
        return {{KeyScriptItem::Kind::key, std::string(*key)}, close + 1, {}, 0};
    return fault("unknown key name {" + std::string(name) + "}", open);
}

// A brace: a single character {x}, an answer line or a key name.
BraceForm brace_form_at(std::string_view text, size_t open) {
    if (open + 2 < text.size() && text[open + 2] == '}' && is_printable(text[open + 1]))
        return {{KeyScriptItem::Kind::key, std::string(1, text[open + 1])}, open + 3, {}, 0};
    if (lower(text.substr(open + 1, 5)) == "line:")
        return answer_line_at(text, open);
    return named_key_at(text, open);
}

}  // namespace

bool parse_key_script(std::string_view text, std::deque<KeyScriptItem>& items, std::string* error) {
    if (text.size() > MAX_KEY_SCRIPT_BYTES) {
        if (error)
            *error = key_script_too_long();
        return false;
    }
    const bool one_line = text.find_first_of("\r\n") == std::string_view::npos;
    // Items go straight onto the caller's list; a bad script takes back what it added.
    const size_t items_before = items.size();
    int line = 1;
    size_t line_start = 0;
    auto fail = [&](const std::string& cause, size_t at) {
        items.erase(items.begin() + static_cast<long>(items_before), items.end());
        if (error) {
            const std::string character = "character " + std::to_string(at - line_start + 1);
            *error = cause + " at " +
                     (one_line ? character : "line " + std::to_string(line) + ", " + character);
        }
        return false;
    };
    size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {  // line breaks are no keys
            i += ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            ++line;
            line_start = i;
        } else if (ch == '#' && i == line_start) {  // a comment line
            i = std::min(text.find_first_of("\r\n", i), text.size());
        } else if (ch == '\t' || (is_printable(ch) && ch != '{')) {  // a key as typed
            items.push_back({KeyScriptItem::Kind::key, std::string(1, ch)});
            ++i;
        } else if (ch == '{') {
            BraceForm form = brace_form_at(text, i);
            if (!form.fault.empty())
                return fail(form.fault, form.fault_at);
            items.push_back(std::move(form.item));
            i = form.next;
        } else {
            return fail(describe(ch), i);
        }
    }
    return true;
}

namespace {

// Editors on some systems start a text file with the UTF-8 byte order mark.
void drop_byte_order_mark(std::string& text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
}

// Reads lines of the stream until one gives items or the stream ends.
void read_more(KeyScript& script) {
    while (script.items.empty() && script.more) {
        std::string line;
        int ch;
        while ((ch = std::fgetc(script.more)) != EOF && ch != '\n') {
            if (line.size() > MAX_KEY_SCRIPT_BYTES)
                throw ServiceError("key script: " + script.more_name + " line " +
                                   std::to_string(script.more_lines_read + 1) + ": " +
                                   key_script_too_long());
            line += static_cast<char>(ch);
        }
        if (ch == EOF)
            script.more = nullptr;
        if (line.empty() && ch == EOF)
            break;
        if (++script.more_lines_read == 1)
            drop_byte_order_mark(line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string error;
        if (!parse_key_script(line, script.items, &error))
            throw ServiceError("key script: " + script.more_name + " line " +
                               std::to_string(script.more_lines_read) + ": " + error);
    }
}

}  // namespace

bool next_script_item(KeyScript& script, KeyScriptItem& item) {
    read_more(script);
    if (script.items.empty())
        return false;
    item = std::move(script.items.front());
    script.items.pop_front();
    return true;
}

const KeyScriptItem* peek_script_item(KeyScript& script) {
    read_more(script);
    return script.items.empty() ? nullptr : &script.items.front();
}

bool load_key_script(std::string_view argument, KeyScript& script, std::string* error) {
    if (argument == "-") {
        script.more = stdin;
        script.more_name = "standard input";
        return true;
    }
    if (!argument.empty() && argument[0] == '@') {
        const std::string path(argument.substr(1));
        // Opened without waiting, so a FIFO that nobody writes to is refused, not waited on;
        // a terminal or another device may type a script.
        InputFile input = open_input_file(path, InputKinds::any_but_folders);
        if (input.file == nullptr) {
            if (error && input.error_number == EISDIR)
                *error = "--keys: " + path + " is a folder, not a key script";
            else if (error)
                *error = "--keys: " + path + ": cannot " + (input.opened ? "read" : "open") +
                         " the key script (" + input.cause + ")";
            return false;
        }
        // One byte more than a script may hold is enough to refuse it: nothing larger is read.
        std::string text(MAX_KEY_SCRIPT_BYTES + 1, '\0');
        text.resize(std::fread(text.data(), 1, text.size(), input.file.get()));
        if (std::ferror(input.file.get())) {
            if (error)
                *error = "--keys: " + path + ": cannot read the key script (" +
                         std::strerror(errno) + ")";
            return false;
        }
        std::string cause;
        drop_byte_order_mark(text);
        if (!parse_key_script(text, script.items, &cause)) {
            if (error)
                *error = "--keys: " + path + ": " + cause;
            return false;
        }
        return true;
    }
    std::string cause;
    if (!parse_key_script(argument, script.items, &cause)) {
        if (error)
            *error = "--keys: " + cause;
        return false;
    }
    return true;
}
