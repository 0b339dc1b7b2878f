// One option with a value, found where it stands in an argument vector.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// A command-line option that takes a value, given as "NAME VALUE" or "NAME=VALUE". When
// args[at] is one of names: name is set, value and has_value from what follows (has_value false
// when nothing does), at moves past a separate value, and the result is true.
struct OptionWithValue {
    std::string name;
    std::string value;
    bool has_value = false;
};
bool take_option_with_value(const std::vector<std::string>& args, size_t& at,
                            std::span<const char* const> names, OptionWithValue& found);
