// Keys and answer lines, read through the front end's hooks.
//
// poll_key never waits: it hands out a pending key, or asks the front end to fetch keys once
// and hands out what came, or "". The first poll of a wait tells the front end that a wait
// begins (the headless front end writes its snapshot then); handing out a key ends the wait.
//
// An answer line starts with "? " at the cursor. A line the front end's script gives is echoed
// and used at once (one longer than 255 characters is refused); otherwise keys are read: printable
// keys are echoed and kept (up to 255), Backspace takes the last one back off the line and the
// screen, Enter ends the line and moves to the next row; other keys are ignored. The answer is
// returned without the prompt.
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "forecast/services/decimal_text.h"
#include "forecast/services/virtual_pc.h"

constexpr size_t MAX_ANSWER_LENGTH = 255;  // characters, as the old line editor kept

std::string poll_key(VirtualPc& pc) {
    Keyboard& keys = pc.keys;
    if (keys.pending.empty()) {
        if (!keys.waiting) {
            keys.waiting = true;
            if (pc.front.wait_begins)
                pc.front.wait_begins(pc, WaitKind::key);
        }
        if (pc.front.present)
            pc.front.present(pc);
        if (pc.front.fetch_keys)
            pc.front.fetch_keys(pc, WaitKind::key);
        if (keys.pending.empty())
            return "";
    }
    std::string key = std::move(keys.pending.front());
    keys.pending.pop_front();
    keys.waiting = false;
    return key;
}

// Steps the cursor back over the last echoed character and blanks it.
static void erase_last_character(VirtualPc& pc) {
    TextScreen& text = pc.text;
    if (text.wrap_pending) {
        text.wrap_pending = false;
    } else if (text.cursor_column > 1) {
        --text.cursor_column;
    } else if (text.cursor_row > 1) {
        --text.cursor_row;
        text.cursor_column = text.columns;
    } else {
        return;
    }
    int row = text.cursor_row, column = text.cursor_column;
    put_text(pc, " ", false);
    move_cursor(pc, row, column);
}

static std::string read_answer_line(VirtualPc& pc, const char* operation) {
    put_text(pc, "? ", false);
    if (pc.front.wait_begins)
        pc.front.wait_begins(pc, WaitKind::answer_line);
    std::string line;
    if (pc.front.next_answer_line && pc.front.next_answer_line(pc, line)) {
        if (line.size() > MAX_ANSWER_LENGTH) {
            throw ServiceError(std::string(operation) + ": the answer line is " +
                               std::to_string(line.size()) + " characters long; an answer holds " +
                               std::to_string(MAX_ANSWER_LENGTH) + " at most");
        }
        put_text(pc, line, true);
        return line;
    }
    line.clear();
    for (;;) {
        if (pc.keys.pending.empty()) {
            if (!pc.front.fetch_keys) {
                throw ServiceError(std::string(operation) +
                                   ": no keyboard to read the answer line from");
            }
            if (pc.front.present)
                pc.front.present(pc);
            pc.front.fetch_keys(pc, WaitKind::answer_line);
            continue;
        }
        std::string key = std::move(pc.keys.pending.front());
        pc.keys.pending.pop_front();
        if (key == "\r") {
            put_text(pc, "", true);
            pc.keys.waiting = false;
            return line;
        }
        if (key == "\b") {
            if (!line.empty()) {
                line.pop_back();
                erase_last_character(pc);
            }
        } else if (key.size() == 1 && key[0] >= 32 && key[0] <= 126 &&
                   line.size() < MAX_ANSWER_LENGTH) {
            line += key;
            put_text(pc, key, false);
        }
    }
}

std::string input_text(VirtualPc& pc) {
    return read_answer_line(pc, "input_text");
}

// The number at the start of an answer, as the old line reader took it: blanks skipped, then
// an optional sign, digits with at most one point, an optional exponent; anything after it is
// ignored, and an answer that does not start with a number counts as 0.
float input_number(VirtualPc& pc) {
    std::string answer = read_answer_line(pc, "input_number");
    size_t i = 0;
    while (i < answer.size() && (answer[i] == ' ' || answer[i] == '\t')) ++i;
    std::string number;
    if (i < answer.size() && (answer[i] == '+' || answer[i] == '-')) {
        if (answer[i] == '-')
            number += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < answer.size(); ++i) {
        char ch = answer[i];
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            number += ch;
            digits = true;
        } else if (ch == '.' && !point) {
            number += ch;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i + 1 < answer.size() &&
        (answer[i] == 'E' || answer[i] == 'e' || answer[i] == 'D' || answer[i] == 'd')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (answer[j] == '+' || answer[j] == '-')
            exponent += answer[j++];
        size_t first_digit = j;
        while (j < answer.size() && std::isdigit(static_cast<unsigned char>(answer[j]))) {
            exponent += answer[j++];
        }
        if (j > first_digit)
            number += exponent;
    }
    double value = 0;
    read_decimal_text(number, value);
    float result = static_cast<float>(value);
    return std::isfinite(result) ? result : 0;
}
