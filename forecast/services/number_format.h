// Numbers as text: the default form of the old BASIC and the picture form ("##.#"). Kept apart
// from the screen so that the file services (and the model) can use it without one.
#pragma once

#include <string>
#include <string_view>

// The default number form: a sign position (blank or "-"), the digits, one trailing blank.
std::string format_number(float value);
// A picture such as "##.#": digits right-aligned in the # positions, rounded at the last one.
std::string format_number(float value, std::string_view picture);
// The default form without its trailing blank (" 564", "-12", " .5"): what number labels draw.
std::string format_number_text(float value);
