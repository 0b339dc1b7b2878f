#include "forecast/driver/error_line.h"

#include <algorithm>
#include <string_view>

namespace {

struct OperationWords {
    std::string_view operation;  // as the services begin their messages, with ": "
    std::string_view words;      // what the person reads in its place
    bool working_folder_file;    // a file that KOVRA --init puts in a working folder
};

constexpr OperationWords OPERATION_WORDS[] = {
    {"open_record_file: ", "cannot open the input file ", false},
    {"read_record: ", "cannot read the input file ", false},
    {"open_text_input: ", "cannot open ", true},
    {"read_item: ", "cannot read ", false},
    {"load_image: ", "cannot load the map picture ", true},
    {"load_letter_font: ", "cannot load the letter font ", false},
    {"load_digit_font: ", "cannot load the digit font ", false},
    {"list_files: ", "cannot list the input files of ", false},
    {"open_printer: ", "cannot print to ", false},
    {"printer_put_byte: ", "cannot print to ", false},
    {"printer_flush: ", "cannot print to ", false},
};

constexpr std::string_view NOT_THERE = "No such file or directory";

}  // namespace

std::string run_error_line(const std::string& message) {
    for (const OperationWords& entry : OPERATION_WORDS) {
        if (message.rfind(entry.operation, 0) != 0)
            continue;
        std::string line = std::string(entry.words) + message.substr(entry.operation.size());
        if (entry.working_folder_file && line.ends_with(NOT_THERE))
            line += " (KOVRA --init DIR makes a working folder)";
        return line;
    }
    return message;
}

std::string standard_error_line(const std::string& message) {
    if (message.size() <= MAX_STANDARD_ERROR_LINE) {
        return message;
    }
    const size_t tail = MAX_STANDARD_ERROR_LINE / 4;
    const size_t head = MAX_STANDARD_ERROR_LINE - tail;
    const size_t left_out = message.size() - head - tail;
    return message.substr(0, head) + " ... (" + std::to_string(left_out) +
           " characters left out) ... " + message.substr(message.size() - tail);
}

std::vector<std::string> error_screen_lines(const std::string& message, int columns, int rows) {
    const size_t width = columns > 1 ? static_cast<size_t>(columns - 1) : 1;
    const size_t row_count = rows > 0 ? static_cast<size_t>(rows) : 1;
    std::vector<std::string> lines;
    size_t at = 0;
    while (lines.size() < row_count && message.size() - at > width) {
        size_t cut = message.rfind(' ', at + width);
        if (cut == std::string::npos || cut <= at) {
            cut = at + width;
        }
        lines.push_back(message.substr(at, cut - at));
        at = message[cut] == ' ' ? cut + 1 : cut;
    }
    if (lines.size() < row_count) {
        lines.push_back(message.substr(at));
    }
    return lines;
}
