#include "forecast/scheme_options/scheme_command_line.h"

#include <string_view>

#include "command_line/option_table.h"
#include "command_line/usage_messages.h"

namespace {

constexpr std::string_view PRESET_OPTION = "--scheme";

// "a, b or c", as a refusal lists the values.
std::string choices(const SchemeOption& option) {
    if (!option.allowed.empty())
        return std::string(option.allowed);
    std::string text;
    for (size_t k = 0; k < option.values.size(); ++k) {
        text += k == 0 ? "" : (k + 1 == option.values.size() ? " or " : ", ");
        text += option.values[k].name;
    }
    return text;
}

// "a|b|c", or the value's name, as the synopsis shows them.
std::string synopsis_values(const SchemeOption& option) {
    if (!option.value_name.empty())
        return std::string(option.value_name);
    std::string text;
    for (const SchemeValue& v : option.values) {
        text += text.empty() ? "" : "|";
        text += v.name;
    }
    return text;
}

// The command-line table of the preset and every ingredient, made once from the model's table;
// the strings it points into live as long as the program.
struct SchemeTable {
    std::vector<std::string> names;        // "--forcing"
    std::vector<std::string> value_names;  // "core|everywhere"
    std::vector<CommandLineOption> options;
};

const SchemeTable& scheme_table() {
    static const SchemeTable table = [] {
        SchemeTable t;
        t.names.emplace_back(PRESET_OPTION);
        t.value_names.emplace_back("classic|modern");
        for (const SchemeOption& option : scheme_options()) {
            t.names.push_back("--" + std::string(option.name));
            t.value_names.push_back(synopsis_values(option));
        }
        t.options.push_back({t.names[0], t.value_names[0], scheme_preset_help()});
        for (size_t k = 0; k < scheme_options().size(); ++k)
            t.options.push_back({t.names[k + 1], t.value_names[k + 1], scheme_options()[k].help});
        return t;
    }();
    return table;
}

}  // namespace

void take_scheme_options(std::vector<std::string>& args, ForecastScheme& scheme) {
    const SchemeTable& table = scheme_table();
    std::vector<std::string> rest = args;
    const std::vector<GivenOption> given = take_options(rest, table.options);
    // The preset first, wherever it was given, then the ingredients over it.
    ForecastScheme result = scheme;
    for (const GivenOption& g : given) {
        if (g.name != PRESET_OPTION)
            continue;
        if (g.value == "classic") {
            result = classic_scheme();
        } else if (g.value == "modern") {
            result = modern_scheme();
        } else {
            throw UsageError(bad_value_message(g.name, g.value, "classic or modern"));
        }
    }
    for (const GivenOption& g : given) {
        for (const SchemeOption& option : scheme_options()) {
            if (std::string_view(g.name).substr(2) != option.name)
                continue;
            const SchemeValue* v = scheme_value_named(option, g.value);
            if (v == nullptr)
                throw UsageError(bad_value_message(g.name, g.value, choices(option)));
            option.set(result, v->code);
        }
    }
    scheme = result;
    args = rest;
}

std::string scheme_options_help() {
    return option_help_lines(scheme_table().options);
}
