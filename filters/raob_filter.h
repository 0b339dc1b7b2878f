// The line filter of RAOB, which tidies rawinsonde report lines.
//
// A "TTAA" or "TTBB" part that begins after other text is cut out (80 characters) and gets
// characters 13 to 17 of the cut text, the station number in the usual layout
// "TTAA  YYGGI IIiii", and a space put in front; a "PPBB" part is only cut out. In semicolon
// mode every "=" becomes ";".
#pragma once

#include <string>
#include <string_view>

// Filters one line in place.
void filter_raob_line(std::string& line, bool semicolon_mode);

// True for the switch that turns semicolon mode on: exactly "/S" or "/s".
bool is_semicolon_switch(std::string_view argument);
