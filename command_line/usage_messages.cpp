// The wordings of a command line that cannot be used, the same in every program.
#include "command_line/usage_messages.h"

std::string unknown_option_message(std::string_view arg, std::string_view program) {
    // Copied into a std::string because a string_view cannot be joined with "+" to the literals.
    const std::string name(program);
    return std::string(arg) + ": not an option of " + name + " (" + name + " --help lists them)";
}

std::string missing_value_message(std::string_view name, std::string_view value_name) {
    const std::string option(name);
    return option + " needs a value (" + option + " " + std::string(value_name) + ")";
}

// The value is shown without quotes, so an empty one leaves only the blank before the colon.
std::string bad_value_message(std::string_view name, std::string_view value,
                              std::string_view allowed) {
    return std::string(name) + " " + std::string(value) + ": it takes " + std::string(allowed);
}

// Takes the option's name alone: read_option refuses "--batch=yes" with "--batch takes no value".
std::string flag_value_message(std::string_view name) {
    return std::string(name) + " takes no value";
}
