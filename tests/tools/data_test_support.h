// Reading the committed data files in the tests of the data tools.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string data_path(const std::string& name) { return std::string(SOURCE_ROOT) + "/data/" + name; }

inline std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The items of a text file as the item reader splits them: at commas and line ends, blanks
// around an item dropped, quotes taken off.
inline std::vector<std::string> split_items(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    bool quoted = false, any = false;
    auto finish = [&] {
        if (any) {
            const auto first = item.find_first_not_of(' ');
            const auto last = item.find_last_not_of(' ');
            std::string t = first == std::string::npos ? "" : item.substr(first, last - first + 1);
            if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
            items.push_back(t);
        }
        item.clear();
        any = false;
    };
    for (char ch : text) {
        if (ch == '"') quoted = !quoted;
        if (!quoted && (ch == ',' || ch == '\r' || ch == '\n')) {
            if (ch == ',') any = true;
            finish();
            continue;
        }
        item += ch;
        any = true;
    }
    finish();
    return items;
}
