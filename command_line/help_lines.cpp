// Help entries in two columns: the option, then its text wrapped in a column of its own.
#include "command_line/option_table.h"

namespace {

// Moves line_start to the first character after the line break, so the blanks of the indent count
// towards the line's width.
void start_help_line(std::string& out, size_t& line_start) {
    out += '\n';
    line_start = out.size();
    out.append(HELP_COLUMN, ' ');
}

}  // namespace

std::string help_entry(std::string_view term, std::string_view text) {
    std::string out = "  " + std::string(term);
    size_t line_start = 0;
    if (text.empty())
        return out + "\n";
    // At least two blanks between the term and its text.
    if (out.size() + 2 > HELP_COLUMN) {
        // The two leading blanks count too: a term of 21 characters makes 23 and still fits before
        // column 25, while one of 22 sends the text to the next line.
        start_help_line(out, line_start);
    } else {
        out.append(HELP_COLUMN - out.size(), ' ');
    }
    bool line_empty = true;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            start_help_line(out, line_start);
            line_empty = true;
            ++at;
            continue;
        }
        // Blanks in the text only separate words: a run of them shrinks to one, and those at the
        // start of a line are lost.
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const size_t end = text.find_first_of(" \n", at);
        const std::string_view word =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // The width the line would have with this word and the blank before it; exactly 80 still
        // fits.
        const size_t width = out.size() - line_start + (line_empty ? 0 : 1) + word.size();
        // A word too wide for the column stays whole and runs past the limit; breaking before it
        // on an empty line would only add a blank line.
        if (!line_empty && width > HELP_WIDTH) {
            start_help_line(out, line_start);
            line_empty = true;
        }
        if (!line_empty)
            out += ' ';
        out += word;
        line_empty = false;
        at += word.size();
    }
    return out + "\n";
}

std::string option_help_lines(std::span<const CommandLineOption> table) {
    std::string out;
    for (const CommandLineOption& option : table) {
        std::string term(option.name);
        if (!option.value_name.empty())
            term += " " + std::string(option.value_name);
        out += help_entry(term, option.help);
    }
    return out;
}
