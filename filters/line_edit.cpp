/*
 * Cuts and searches one report line by 0-based byte position, keeping no state between calls. Both
 * cutting functions end in keep_report_cut_from, and find_group_start takes a plain text hit only
 * when begins_group accepts its place.
 */
#include "filters/line_edit.h"

#include <cstring>

void keep_report_cut_from(std::string& line, size_t start) {
    if (start >= line.size()) {
        line.clear();
        return;
    }
    line.erase(0, start);
    if (line.size() > REPORT_CUT) {
        line.resize(REPORT_CUT);
    }
}

bool cut_to_report_part(std::string& line, std::string_view identifier) {
    size_t position = line.find(identifier);
    // Absent and already in front give the same false, so a caller cannot tell them apart.
    if (position == std::string::npos || position == 0) {
        return false;
    }
    keep_report_cut_from(line, position);
    return true;
}

void equals_to_semicolons(std::string& line) {
    char* text = line.data();
    size_t size = line.size();
    void* found = std::memchr(text, '=', size);
    while (found != nullptr) {
        char* at = static_cast<char*>(found);
        *at = ';';
        found = std::memchr(at + 1, '=', size - static_cast<size_t>(at + 1 - text));
    }
}

bool text_at(std::string_view line, size_t position, std::string_view text) {
    // The position is tested first because the unsigned subtraction would wrap for a position past
    // the end.
    return position <= line.size() && line.size() - position >= text.size() &&
           line.compare(position, text.size(), text) == 0;
}

bool begins_group(std::string_view line, size_t position) {
    return position == 0 || (position <= line.size() && line[position - 1] == ' ');
}

size_t find_group_start(std::string_view line, std::string_view text) {
    for (size_t at = line.find(text); at != std::string_view::npos; at = line.find(text, at + 1)) {
        if (begins_group(line, at)) {
            return at;
        }
    }
    return std::string_view::npos;
}
