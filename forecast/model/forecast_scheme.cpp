// The scheme options as data: one descriptor per ingredient, read by the parser, the presets,
// the help text and the summaries alike.
#include "forecast/model/forecast_scheme.h"

#include <array>
#include <type_traits>

namespace {

// MERGE: these come from command_line/ once it lands.
std::string missing_value_message(std::string_view name, std::string_view value_name) {
    return std::string(name) + " needs a value (" + std::string(name) + " " +
           std::string(value_name) + ")";
}
std::string bad_value_message(std::string_view name, std::string_view value,
                              std::string_view allowed) {
    return std::string(name) + " " + std::string(value) + ": it takes " + std::string(allowed);
}
struct HelpEntry {
    std::string synopsis;
    std::string help;
};
std::string help_lines(const std::vector<HelpEntry>& entries) {
    constexpr size_t COLUMN = 25, WIDTH = 89;
    std::string text;
    for (const HelpEntry& e : entries) {
        std::string line = "  " + e.synopsis;
        if (line.size() + 1 > COLUMN) {
            text += line + "\n";
            line.clear();
        }
        size_t at = 0;
        while (at < e.help.size()) {
            line.resize(COLUMN, ' ');
            size_t end = at + (WIDTH - COLUMN);
            if (end >= e.help.size()) {
                end = e.help.size();
            } else {
                while (end > at && e.help[end] != ' ') --end;
            }
            line += e.help.substr(at, end - at);
            text += line + "\n";
            line.clear();
            at = end + 1;
        }
    }
    return text;
}

// The code of a field's value, and the field set from a code.
template <auto Field>
int code_of(const ForecastScheme& scheme) {
    return int(scheme.*Field);
}
template <auto Field>
void set_code(ForecastScheme& scheme, int code) {
    using Type = std::remove_cvref_t<decltype(scheme.*Field)>;
    scheme.*Field = static_cast<Type>(code);
}

template <typename T>
constexpr SchemeValue value(std::string_view name, T code) {
    return {name, int(code)};
}

constexpr std::array FORCING_VALUES{
    value("core", ForcingArea::core_copied),
    value("everywhere", ForcingArea::everywhere),
};
constexpr std::array ZONE_VALUES{
    value("0", 0), value("1", 1), value("2", 2), value("3", 3), value("4", MAX_BOUNDARY_ZONE_ROWS),
};
constexpr std::array ON_OFF_VALUES{value("on", true), value("off", false)};
constexpr std::array OFF_ON_VALUES{value("off", false), value("on", true)};
constexpr std::array CORNER_VALUES{
    value("classic", CornerRule::classic),
    value("linear", CornerRule::linear),
};
constexpr std::array SMOOTHING_VALUES{
    value("current-level", SmootherKind::current_level),
    value("both-levels", SmootherKind::both_levels),
    value("interior", SmootherKind::interior),
    value("scale-selective", SmootherKind::scale_selective),
    value("change", SmootherKind::change),
    value("change-scale-selective", SmootherKind::change_scale_selective),
    value("off", SmootherKind::off),
};
constexpr std::array TIME_FILTER_VALUES{
    value("off", TimeFilter::off),
    value("robert-asselin", TimeFilter::robert_asselin),
    value("williams", TimeFilter::williams),
};
constexpr std::array JACOBIAN_VALUES{
    value("second", JacobianOrder::second),
    value("fourth", JacobianOrder::fourth),
};
constexpr std::array SUB_STEP_VALUES{value("off", false), value("courant", true)};
constexpr std::array RELATIVE_VORTICITY_VALUES{
    value("mean-f", RelativeVorticity::mean_f),
    value("local-f", RelativeVorticity::local_f),
    value("flux-form", RelativeVorticity::flux_form),
};
constexpr std::array HELMHOLTZ_VALUES{value("constant", false), value("local-f", true)};
constexpr std::array OUTFLOW_VALUES{value("fixed", false), value("radiation", true)};
constexpr std::array ZONE_WHERE_VALUES{value("all", false), value("inflow", true)};

using S = ForecastScheme;

constexpr std::array OPTIONS{
    SchemeOption{"forcing", FORCING_VALUES, "core", "everywhere",
                 "vorticity advection on the core, copied outward, or at every interior point",
                 code_of<&S::forcing>, set_code<&S::forcing>},
    SchemeOption{"boundary-zone", ZONE_VALUES, "0", "3",
                 "relax N rows (0 to 4) next to the fixed boundary toward it",
                 code_of<&S::boundary_zone_rows>, set_code<&S::boundary_zone_rows>, "N",
                 "a number of rows from 0 to 4"},
    SchemeOption{"beta", ON_OFF_VALUES, "off", "on",
                 "the input file's Coriolis parameter in the absolute vorticity (on) or the "
                 "constant 1e-4 s-1 (off)",
                 code_of<&S::beta>, set_code<&S::beta>},
    SchemeOption{"corner-rule", CORNER_VALUES, "classic", "linear",
                 "the smoother's corners from their two neighbours, or a rule that leaves a "
                 "uniform flow unchanged",
                 code_of<&S::corner_rule>, set_code<&S::corner_rule>},
    SchemeOption{"smoothing", SMOOTHING_VALUES, "current-level", "interior",
                 "the smoother of KOVRA.d on the current time level only, on both levels of the "
                 "leapfrog, on both levels at the interior points only (the fixed boundary kept "
                 "as it is), on both levels as a smoother-desmoother of the interior (damps the "
                 "shortest waves, spares the long ones), on both levels applied to the change "
                 "since the analysis instead of the field (change: the plain smoother; "
                 "change-scale-selective: the smoother-desmoother), or not at all",
                 code_of<&S::smoother>, set_code<&S::smoother>},
    SchemeOption{"time-filter", TIME_FILTER_VALUES, "off", "off",
                 "a filter of the leapfrog's odd/even-step oscillation", code_of<&S::time_filter>,
                 set_code<&S::time_filter>},
    SchemeOption{"hyperdiffusion", OFF_ON_VALUES, "off", "off",
                 "a sixth-order damping at every step that e-folds the two-grid-length wave in "
                 "2.4 hours and spares the long ones",
                 code_of<&S::hyperdiffusion>, set_code<&S::hyperdiffusion>},
    SchemeOption{"jacobian", JACOBIAN_VALUES, "second", "second",
                 "Arakawa's second-order Jacobian, or his fourth-order one (waves of 4 grid "
                 "lengths move at 0.85 of their speed, not 0.64); with a strong jet it needs "
                 "--sub-steps courant",
                 code_of<&S::jacobian>, set_code<&S::jacobian>},
    SchemeOption{"sub-steps", SUB_STEP_VALUES, "off", "off",
                 "the time step of KOVRA.d as it is, or divided so that the initial field's "
                 "strongest wind crosses at most half a grid length a step",
                 code_of<&S::courant_sub_steps>, set_code<&S::courant_sub_steps>},
    SchemeOption{"relative-vorticity", RELATIVE_VORTICITY_VALUES, "mean-f", "flux-form",
                 "the geostrophic vorticity over the grid's mean Coriolis parameter, or over each "
                 "point's own, or in full, div(grad(phi) / f), with the tendency in the same form",
                 code_of<&S::relative_vorticity>, set_code<&S::relative_vorticity>},
    SchemeOption{"helmholtz", HELMHOLTZ_VALUES, "constant", "local-f",
                 "the model's Helmholtz coefficient everywhere, or f^2/(gH) with each point's own "
                 "f and the model's equivalent depth",
                 code_of<&S::local_f_helmholtz>, set_code<&S::local_f_helmholtz>},
    SchemeOption{"outflow", OUTFLOW_VALUES, "fixed", "fixed",
                 "the boundary fixed everywhere, or where the height pattern leaves the grid "
                 "moving with it (Orlanski)",
                 code_of<&S::open_outflow>, set_code<&S::open_outflow>},
    SchemeOption{"zone-where", ZONE_WHERE_VALUES, "all", "all",
                 "the boundary zone all round, or only where the wind enters the grid",
                 code_of<&S::zone_at_inflow_only>, set_code<&S::zone_at_inflow_only>},
    SchemeOption{"equivalent-barotropic", OFF_ON_VALUES, "off", "off",
                 "the 500 hPa flow as a level of an atmosphere whose wind grows linearly from 0 "
                 "at the ground to the tropopause: its relative vorticity carried 1.022 times "
                 "faster than the planetary vorticity, as at the equivalent-barotropic level "
                 "(489 hPa)",
                 code_of<&S::equivalent_barotropic>, set_code<&S::equivalent_barotropic>},
};

constexpr std::string_view PRESET_OPTION = "--scheme";
constexpr std::string_view PRESET_VALUES = "classic|modern";
constexpr std::string_view PRESET_HELP =
    "the forecast scheme: classic (the default, the model as it has always been) or modern "
    "(forcing everywhere, a 3-row boundary zone, beta, the linear corner rule, smoothing of the "
    "interior on both time levels, the local Coriolis parameter in the relative vorticity, taken "
    "in flux form, and in the Helmholtz term); the options below change one ingredient of the "
    "chosen scheme";

const SchemeValue* value_named(const SchemeOption& option, std::string_view name) {
    for (const SchemeValue& v : option.values) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

std::string_view name_of_code(const SchemeOption& option, int code) {
    for (const SchemeValue& v : option.values) {
        if (v.code == code)
            return v.name;
    }
    return "?";
}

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
    for (const SchemeValue& v : option.values)
        text += (text.empty() ? "" : "|") + std::string(v.name);
    return text;
}

// The scheme with every option at the value the preset column gives.
ForecastScheme preset(std::string_view SchemeOption::*column) {
    ForecastScheme scheme;
    for (const SchemeOption& option : OPTIONS)
        option.set(scheme, value_named(option, option.*column)->code);
    return scheme;
}

}  // namespace

bool take_option_with_value(const std::vector<std::string>& args, size_t& at,
                            std::span<const char* const> names, OptionWithValue& found) {
    const std::string& arg = args[at];
    for (const char* option : names) {
        const std::string prefix = std::string(option) + "=";
        if (arg == option) {
            found.name = option;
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

std::span<const SchemeOption> scheme_options() {
    return OPTIONS;
}

ForecastScheme classic_scheme() {
    return preset(&SchemeOption::classic);
}

ForecastScheme modern_scheme() {
    return preset(&SchemeOption::modern);
}

bool is_classic(const ForecastScheme& scheme) {
    return scheme == classic_scheme();
}

std::string_view scheme_preset_name(const ForecastScheme& scheme) {
    if (is_classic(scheme))
        return "classic";
    return scheme == modern_scheme() ? "modern" : "modified";
}

bool take_scheme_options(std::vector<std::string>& args, ForecastScheme& scheme,
                         std::string* error) {
    auto fail = [error](const std::string& line) {
        if (error != nullptr)
            *error = line;
        return false;
    };
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{std::string(PRESET_OPTION)};
        for (const SchemeOption& option : OPTIONS) all.push_back("--" + std::string(option.name));
        return all;
    }();
    static const std::vector<const char*> name_texts = [] {
        std::vector<const char*> texts;
        for (const std::string& name : names) texts.push_back(name.c_str());
        return texts;
    }();

    // First pass: find every scheme option and its value; the rest stays in args.
    struct Given {
        const SchemeOption* option;  // nullptr for the preset
        std::string value;
    };
    std::vector<Given> given;
    std::vector<std::string> rest;
    for (size_t at = 0; at < args.size(); ++at) {
        OptionWithValue found;
        if (!take_option_with_value(args, at, name_texts, found)) {
            rest.push_back(args[at]);
            continue;
        }
        const SchemeOption* option = nullptr;
        for (const SchemeOption& o : OPTIONS) {
            if (found.name.compare(2, std::string::npos, o.name) == 0)
                option = &o;
        }
        if (!found.has_value || found.value.empty()) {
            const std::string values =
                option ? synopsis_values(*option) : std::string(PRESET_VALUES);
            return fail(missing_value_message(found.name, values));
        }
        given.push_back({option, found.value});
    }
    // The preset first, wherever it was given, then the ingredients over it.
    ForecastScheme result = scheme;
    for (const Given& g : given) {
        if (g.option != nullptr)
            continue;
        if (g.value == "classic") {
            result = classic_scheme();
        } else if (g.value == "modern") {
            result = modern_scheme();
        } else {
            return fail(bad_value_message(PRESET_OPTION, g.value, "classic or modern"));
        }
    }
    for (const Given& g : given) {
        if (g.option == nullptr)
            continue;
        const SchemeValue* v = value_named(*g.option, g.value);
        if (v == nullptr)
            return fail(
                bad_value_message("--" + std::string(g.option->name), g.value, choices(*g.option)));
        g.option->set(result, v->code);
    }
    scheme = result;
    args = rest;
    return true;
}

std::string scheme_options_help() {
    std::vector<HelpEntry> entries{
        {std::string(PRESET_OPTION) + " " + std::string(PRESET_VALUES), std::string(PRESET_HELP)}};
    for (const SchemeOption& option : OPTIONS) {
        entries.push_back({"--" + std::string(option.name) + " " + synopsis_values(option),
                           std::string(option.help)});
    }
    return help_lines(entries);
}

std::vector<std::string> scheme_settings_lines(const ForecastScheme& scheme) {
    std::vector<std::string> lines;
    for (const SchemeOption& option : OPTIONS)
        lines.push_back(std::string(option.name) + " " +
                        std::string(name_of_code(option, option.get(scheme))));
    return lines;
}

std::string scheme_summary(const ForecastScheme& scheme) {
    if (is_classic(scheme))
        return "classic";
    if (scheme == modern_scheme())
        return "modern";
    // The nearer preset, and what differs from it.
    const ForecastScheme classic = classic_scheme();
    const ForecastScheme modern = modern_scheme();
    size_t off_classic = 0, off_modern = 0;
    for (const SchemeOption& option : OPTIONS) {
        off_classic += option.get(scheme) != option.get(classic);
        off_modern += option.get(scheme) != option.get(modern);
    }
    const bool from_modern = off_modern < off_classic;
    const ForecastScheme& base = from_modern ? modern : classic;
    std::string text = from_modern ? "modern" : "classic";
    for (const SchemeOption& option : OPTIONS) {
        if (option.get(scheme) != option.get(base))
            text += ", --" + std::string(option.name) + " " +
                    std::string(name_of_code(option, option.get(scheme)));
    }
    return text;
}
