// Sequential text item files: the item reader, and the table of open files.
//
// Reading: blanks (spaces, tabs) and line ends before an item are skipped. A quoted item runs
// to the closing quote (or the line end) and keeps everything inside as written; anything
// between the closing quote and the next comma or line end is passed over. An unquoted text
// item runs to the next comma or line end, its blanks at both ends dropped. A number item runs
// to the next comma, line end or blank, and must be a whole decimal number: an optional sign,
// digits with at most one point, an optional exponent (E or D); anything else, an empty item
// included, is an error. After an item the blanks and one comma or one line end (CR LF, CR or
// LF) that close it are taken. Byte 26 ends the file, as on the old machine.
//
// Files are only read here: the one item file the program writes, the hand-over, is written
// whole by the driver.
#include <stdio.h>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "forecast/services/decimal_text.h"
#include "forecast/services/files.h"

constexpr int END_OF_FILE_BYTE = 26;
// The longest item read: the longest path the system takes. A longer one (a line without
// commas from a file that is no item file) is refused before it is held or shown whole.
constexpr size_t MAX_ITEM_LENGTH = 4095;  // characters

static OpenFile& open_file(FileTable& fs, int file, const char* operation, OpenFile::Kind kind) {
    auto it = fs.open.find(file);
    if (it == fs.open.end()) {
        throw ServiceError(std::string(operation) + ": file " + std::to_string(file) +
                           " is not open");
    }
    if (it->second.kind != kind) {
        throw ServiceError(std::string(operation) + ": " + it->second.name +
                           ": the file is not open for this kind of access");
    }
    return it->second;
}

static int add_file(FileTable& fs, OpenFile entry) {
    int number = fs.next_number++;
    fs.open.emplace(number, std::move(entry));
    return number;
}

int open_text_input(FileTable& fs, std::string_view name) {
    OpenFile entry;
    entry.kind = OpenFile::Kind::text_input;
    entry.name = std::string(name);
    entry.path = resolve_file_name(fs, name);
    std::string cause;
    entry.handle = open_file_for_reading(entry.path, &cause);
    if (!entry.handle) {
        throw ServiceError("open_text_input: " + entry.name + ": " + cause);
    }
    return add_file(fs, std::move(entry));
}

// Files are read by the program's own thread only, so the stream's lock is not taken for every
// byte (getc_unlocked; ungetc has no such form).
static int next_byte(std::FILE* handle) {
    int ch = getc_unlocked(handle);
    if (ch == END_OF_FILE_BYTE) {
        std::ungetc(ch, handle);
        return EOF;
    }
    return ch;
}

static int peek_byte(std::FILE* handle) {
    int ch = next_byte(handle);
    if (ch != EOF)
        std::ungetc(ch, handle);
    return ch;
}

static bool is_blank(int ch) {
    return ch == ' ' || ch == '\t';
}
static bool is_line_end(int ch) {
    return ch == '\r' || ch == '\n';
}

// Takes the blanks and the one comma or line end that close an item.
static void take_item_end(std::FILE* handle) {
    while (is_blank(peek_byte(handle))) next_byte(handle);
    int ch = peek_byte(handle);
    if (ch == ',') {
        next_byte(handle);
    } else if (ch == '\r') {
        next_byte(handle);
        if (peek_byte(handle) == '\n')
            next_byte(handle);
    } else if (ch == '\n') {
        next_byte(handle);
    }
}

// Skips what stands before an item; false when the file has ended first.
static bool reach_item(OpenFile& file) {
    int ch;
    while ((ch = next_byte(file.handle)) != EOF && (is_blank(ch) || is_line_end(ch))) {
    }
    if (ch == EOF)
        return false;
    std::ungetc(ch, file.handle);  // the item's first character, put back once
    return true;
}

// Adds a character to an item, refusing an item that grows past MAX_ITEM_LENGTH.
static void add_to_item(const OpenFile& file, std::string& item, int ch) {
    if (item.size() == MAX_ITEM_LENGTH) {
        throw ServiceError("read_item: " + file.name + ": item " +
                           std::to_string(file.items_read + 1) + " is longer than " +
                           std::to_string(MAX_ITEM_LENGTH) + " characters");
    }
    item += char(ch);
}

static ServiceError missing_item(const OpenFile& file) {
    long item = file.items_read + 1;
    return ServiceError("read_item: " + file.name + ": item " + std::to_string(item) +
                        " is missing (the file holds " + std::to_string(file.items_read) +
                        (file.items_read == 1 ? " item)" : " items)"));
}

std::string read_item_text(FileTable& fs, int number) {
    OpenFile& file = open_file(fs, number, "read_item", OpenFile::Kind::text_input);
    if (!reach_item(file))
        throw missing_item(file);
    std::string text;
    int ch = peek_byte(file.handle);
    if (ch == '"') {
        next_byte(file.handle);
        while ((ch = next_byte(file.handle)) != EOF && ch != '"' && !is_line_end(ch)) {
            add_to_item(file, text, ch);
        }
        if (is_line_end(ch))
            std::ungetc(ch, file.handle);
        while ((ch = peek_byte(file.handle)) != EOF && ch != ',' && !is_line_end(ch)) {
            next_byte(file.handle);
        }
    } else {
        while ((ch = peek_byte(file.handle)) != EOF && ch != ',' && !is_line_end(ch)) {
            add_to_item(file, text, next_byte(file.handle));
        }
        while (!text.empty() && is_blank(text.back())) text.pop_back();
    }
    take_item_end(file.handle);
    ++file.items_read;
    return text;
}

// A decimal number in the item syntax, or false.
static bool parse_number(const std::string& item, float& value) {
    std::string text;
    size_t i = 0;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
        if (item[i] == '-')
            text += '-';
        ++i;
    }
    size_t digits = 0;
    bool point = false;
    for (; i < item.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(item[i]))) {
            ++digits;
        } else if (item[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        text += item[i];
    }
    if (digits == 0)
        return false;
    if (i < item.size() && std::strchr("EeDd", item[i])) {
        text += 'e';
        ++i;
        if (i < item.size() && (item[i] == '+' || item[i] == '-'))
            text += item[i++];
        size_t first = i;
        while (i < item.size() && std::isdigit(static_cast<unsigned char>(item[i])))
            text += item[i++];
        if (i == first)
            return false;
    }
    if (i != item.size())
        return false;
    double parsed = 0;
    if (!read_decimal_text(text, parsed))
        return false;
    value = static_cast<float>(parsed);
    return std::isfinite(value);
}

float read_item_number(FileTable& fs, int number) {
    OpenFile& file = open_file(fs, number, "read_item", OpenFile::Kind::text_input);
    if (!reach_item(file))
        throw missing_item(file);
    std::string item;
    int ch;
    while ((ch = next_byte(file.handle)) != EOF && ch != ',' && !is_line_end(ch) && !is_blank(ch)) {
        add_to_item(file, item, ch);
    }
    if (ch != EOF)
        std::ungetc(ch, file.handle);  // the character that ends the item, put back once
    take_item_end(file.handle);
    ++file.items_read;
    float value = 0;
    if (!parse_number(item, value)) {
        throw ServiceError("read_item: " + file.name + ": item " + std::to_string(file.items_read) +
                           " (\"" + item + "\") is not a number");
    }
    return value;
}

bool item_text_writable(std::string_view text) {
    return text.find_first_of("\"\r\n") == std::string_view::npos;
}

// Files are only read, so closing one cannot lose anything.
static void close_entry(OpenFile& file) {
    if (file.handle)
        std::fclose(file.handle);
    file.handle = nullptr;
}

void close_file(FileTable& fs, int number) {
    auto it = fs.open.find(number);
    if (it == fs.open.end()) {
        throw ServiceError("close_file: file " + std::to_string(number) + " is not open");
    }
    close_entry(it->second);
    fs.open.erase(it);
}

void close_all_files(FileTable& fs) {
    for (auto& [number, file] : fs.open) close_entry(file);
    fs.open.clear();
}
