/*
 * Compares args[at] with each name in turn, as the whole argument or as the part before an "=",
 * and fills found from the first match.
 */
#include "command_line/option_with_value.h"

bool take_option_with_value(const std::vector<std::string>& args, size_t& at,
                            std::span<const char* const> names, OptionWithValue& found) {
    const std::string& arg = args[at];
    for (const char* option : names) {
        const std::string prefix = std::string(option) + "=";
        if (arg == option) {
            found.name = option;
            // A name at the end gives has_value false, while "NAME=" gives an empty value with
            // has_value true.
            found.has_value = at + 1 < args.size();
            found.value = found.has_value ? args[++at] : std::string();
            return true;
        }
        if (arg.rfind(prefix, 0) == 0) {
            found.name = option;
            found.value = arg.substr(prefix.size());
            found.has_value = true;
            return true;
        }
    }
    return false;
}
