// File services: names matched without regard to letter case in the current directory, the
// sequential item reader, fixed-length record files, and the directory listing.
//
// Files are numbered as the program opened them (1, 2, ...), like the file numbers of the
// machine the program was written for. Every failure is a ServiceError naming the operation,
// the file and the cause; files are opened for reading only, and nothing here creates one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forecast/services/service_error.h"

struct OpenFile {
    enum class Kind { text_input, records } kind = Kind::text_input;
    std::string name;  // the name as the program gave it (for messages)
    std::string path;  // the name found on disk
    std::FILE* handle = nullptr;
    int record_length = 0;        // record files
    long record_count = 0;        // record files: whole records the file holds
    std::vector<uint8_t> record;  // record files: the bytes of the last record read
    long next_offset = -1;        // record files: where the stream stands after it, -1: unknown
    long items_read = 0;          // text input: items read so far (for messages)
};

struct FileTable {
    std::string directory = ".";  // the current directory of the run
    std::map<int, OpenFile> open;
    int next_number = 1;
};

// The name on disk in fs.directory that matches name without regard to case; when none does,
// the name itself (joined to the directory). A name with a folder part is taken as it is.
std::string resolve_file_name(const FileTable& fs, std::string_view name);

// Opens a file for reading ("rb"). Only a regular file is opened (links followed): a folder,
// FIFO, device or socket is refused without being waited on. On failure returns null with
// cause set (the system's text, or "not a regular file (a FIFO)").
std::FILE* open_file_for_reading(const std::string& path, std::string* cause);

// Sequential text items. Items are separated by commas or line ends; blanks around an item are
// skipped; a text item may be quoted ("..."), and then holds commas and blanks as written.
int open_text_input(FileTable& fs, std::string_view name);
std::string read_item_text(FileTable& fs, int file);
float read_item_number(FileTable& fs, int file);  // an item that is not a number is an error
// False for a text a quoted item cannot carry (a quote or a line end in it), so that one
// written in quotes would not read back as it was.
bool item_text_writable(std::string_view text);
void close_file(FileTable& fs, int file);
void close_all_files(FileTable& fs);

// Fixed-length record files, numbered from 1. A missing file is refused and never created;
// reading a record beyond the end of the file is an error naming the record and the count.
int open_record_file(FileTable& fs, std::string_view name, int record_length);
std::span<const uint8_t> read_record(FileTable& fs, int file, long n);
long record_count(const FileTable& fs, int file);

// The names in the directory that match a pattern such as "*.50R" (case ignored), sorted.
std::vector<std::string> matching_files(const FileTable& fs, std::string_view pattern);
