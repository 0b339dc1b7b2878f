// Edits shared by the two report filters: cutting a line to the report part that begins in it,
// and turning report ends "=" into ";". They work in place on the reused line text, so a copy
// allocates nothing per line.
#pragma once

#include <string>
#include <string_view>

// Length of the text a filter keeps from the start of a report part (characters).
constexpr size_t REPORT_CUT = 80;

// When identifier first occurs after the line's first character, the line becomes the
// REPORT_CUT characters (at most) that begin there; true when it was cut. A line that begins
// with the identifier is left as it is, whatever its length.
bool cut_to_report_part(std::string& line, std::string_view identifier);

// The line becomes the REPORT_CUT characters (at most) that begin at position start.
void keep_report_cut_from(std::string& line, size_t start);

// Every "=" becomes ";".
void equals_to_semicolons(std::string& line);

// True when position (0-based) opens a group: the start of the line or just after a blank.
bool begins_group(std::string_view line, size_t position);

// Position of the first group that begins with text, or npos.
size_t find_group_start(std::string_view line, std::string_view text);

// True when text occurs in line at position (0-based), wholly inside the line.
bool text_at(std::string_view line, size_t position, std::string_view text);
