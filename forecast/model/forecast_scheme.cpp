// The scheme options as data: one descriptor per ingredient, read by the presets, the
// summaries and the command line alike.
#include "forecast/model/forecast_scheme.h"

#include <array>
#include <type_traits>

namespace {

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

std::string_view name_of_code(const SchemeOption& option, int code) {
    for (const SchemeValue& v : option.values) {
        if (v.code == code)
            return v.name;
    }
    return "?";
}

// The scheme with every option at the value the preset column gives.
ForecastScheme preset(std::string_view SchemeOption::*column) {
    ForecastScheme scheme;
    for (const SchemeOption& option : OPTIONS)
        option.set(scheme, scheme_value_named(option, option.*column)->code);
    return scheme;
}

}  // namespace

std::span<const SchemeOption> scheme_options() {
    return OPTIONS;
}

const SchemeValue* scheme_value_named(const SchemeOption& option, std::string_view name) {
    for (const SchemeValue& v : option.values) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

std::string_view scheme_preset_help() {
    return "the forecast scheme: classic (the default, the model as it has always been) or "
           "modern (forcing everywhere, a 3-row boundary zone, beta, the linear corner rule, "
           "smoothing of the interior on both time levels, the local Coriolis parameter in the "
           "relative vorticity, taken in flux form, and in the Helmholtz term); the options below "
           "change one ingredient of the chosen scheme";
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
