// The wordings of a command line that cannot be used, the same in every program, and the one
// error that carries them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A command line that cannot be used; the text is one line without the program's prefix.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "--foo: not an option of KOVRA (KOVRA --help lists them)"
std::string unknown_option_message(std::string_view arg, std::string_view program);
// "--keys needs a value (--keys FILE)"
std::string missing_value_message(std::string_view name, std::string_view value_name);
// "--forcing abc: it takes core or everywhere"
std::string bad_value_message(std::string_view name, std::string_view value,
                              std::string_view allowed);
// "--batch takes no value"
std::string flag_value_message(std::string_view name);
