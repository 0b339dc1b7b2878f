// Reading the committed data files in the tests of the data tools. The text files are read
// with KOVRA's own item reader, so a file that passes here is one the program can read.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forecast/services/files.h"

inline std::string data_path(const std::string& name) {
    return std::string(SOURCE_ROOT) + "/data/" + name;
}

inline std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of data/ opened for the item reader, as KOVRA opens it in its working folder.
struct DataItems {
    FileTable files;
    int file = 0;
    explicit DataItems(const std::string& name) {
        files.directory = std::string(SOURCE_ROOT) + "/data";
        file = open_text_input(files, name);
    }
    ~DataItems() { close_all_files(files); }
    std::string text() { return read_item_text(files, file); }
    float number() { return read_item_number(files, file); }
};

// The items of a text file split at commas and line ends, blanks around an item dropped,
// quotes taken off (to count what a file holds).
inline std::vector<std::string> split_items(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    bool quoted = false, any = false;
    auto finish = [&] {
        if (any) {
            const auto first = item.find_first_not_of(' ');
            const auto last = item.find_last_not_of(' ');
            std::string t = first == std::string::npos ? "" : item.substr(first, last - first + 1);
            if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
                t = t.substr(1, t.size() - 2);
            items.push_back(t);
        }
        item.clear();
        any = false;
    };
    for (char ch : text) {
        if (ch == '"')
            quoted = !quoted;
        if (!quoted && (ch == ',' || ch == '\r' || ch == '\n')) {
            if (ch == ',')
                any = true;
            finish();
            continue;
        }
        item += ch;
        any = true;
    }
    finish();
    return items;
}
