// The scheme options as data: one table of names and values per ingredient, used by the parser,
// the help text and the summaries alike.
#include "forecast/model/forecast_scheme.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace {

template <typename T>
using Names = std::array<std::pair<const char*, T>, 3>;

constexpr std::array<std::pair<const char*, ForcingArea>, 2> FORCING_NAMES{{
    {"core", ForcingArea::core_copied},
    {"everywhere", ForcingArea::everywhere},
}};
constexpr std::array<std::pair<const char*, CornerRule>, 2> CORNER_NAMES{{
    {"classic", CornerRule::classic},
    {"linear", CornerRule::linear},
}};
constexpr std::array<std::pair<const char*, SmootherKind>, 7> SMOOTHER_NAMES{{
    {"current-level", SmootherKind::current_level},
    {"both-levels", SmootherKind::both_levels},
    {"scale-selective", SmootherKind::scale_selective},
    {"interior", SmootherKind::interior},
    {"change", SmootherKind::change},
    {"change-scale-selective", SmootherKind::change_scale_selective},
    {"off", SmootherKind::off},
}};
constexpr Names<TimeFilter> FILTER_NAMES{{
    {"off", TimeFilter::off},
    {"robert-asselin", TimeFilter::robert_asselin},
    {"williams", TimeFilter::williams},
}};
constexpr std::array<std::pair<const char*, bool>, 2> BETA_NAMES{{
    {"on", true},
    {"off", false},
}};
constexpr std::array<std::pair<const char*, bool>, 2> HYPERDIFFUSION_NAMES = BETA_NAMES;
constexpr std::array<std::pair<const char*, JacobianOrder>, 2> JACOBIAN_NAMES{{
    {"second", JacobianOrder::second},
    {"fourth", JacobianOrder::fourth},
}};
// The relative vorticity: 0 over the mean f, 1 over the local f, 2 in flux form.
constexpr std::array<std::pair<const char*, int>, 3> RELATIVE_VORTICITY_NAMES{{
    {"mean-f", 0},
    {"local-f", 1},
    {"flux-form", 2},
}};

int relative_vorticity_code(const ForecastScheme& scheme) {
    return scheme.flux_form_vorticity ? 2 : scheme.local_f_vorticity ? 1 : 0;
}
constexpr std::array<std::pair<const char*, bool>, 2> HELMHOLTZ_NAMES{{
    {"constant", false},
    {"local-f", true},
}};
constexpr std::array<std::pair<const char*, bool>, 2> OUTFLOW_NAMES{{
    {"fixed", false},
    {"radiation", true},
}};
constexpr std::array<std::pair<const char*, bool>, 2> ZONE_WHERE_NAMES{{
    {"all", false},
    {"inflow", true},
}};
constexpr std::array<std::pair<const char*, bool>, 2> EQUIVALENT_BAROTROPIC_NAMES{{
    {"off", false},
    {"on", true},
}};
constexpr std::array<std::pair<const char*, bool>, 2> SUB_STEP_NAMES{{
    {"off", false},
    {"courant", true},
}};

template <typename Table, typename T>
const char* name_of(const Table& table, T value) {
    for (const auto& [name, v] : table) {
        if (v == value)
            return name;
    }
    return "?";
}

template <typename Table>
auto value_named(const Table& table, std::string_view text)
    -> std::optional<typename Table::value_type::second_type> {
    for (const auto& [name, v] : table) {
        if (text == name)
            return v;
    }
    return std::nullopt;
}

template <typename Table>
std::string choices(const Table& table) {
    std::string text;
    for (size_t k = 0; k < table.size(); ++k) {
        text += k == 0 ? "" : (k + 1 == table.size() ? " or " : ", ");
        text += table[k].first;
    }
    return text;
}

constexpr const char* SCHEME_OPTION_NAMES[] = {
    "--scheme",      "--forcing",    "--boundary-zone",         "--beta",
    "--corner-rule", "--smoothing",  "--time-filter",           "--hyperdiffusion",
    "--jacobian",    "--sub-steps",  "--relative-vorticity",    "--helmholtz",
    "--outflow",     "--zone-where", "--equivalent-barotropic",
};

std::string zone_text(int rows) {
    return std::to_string(rows);
}

}  // namespace

ForecastScheme classic_scheme() {
    return {};
}

ForecastScheme modern_scheme() {
    ForecastScheme scheme;
    scheme.forcing = ForcingArea::everywhere;
    scheme.boundary_zone_rows = 3;
    scheme.beta = true;
    scheme.corner_rule = CornerRule::linear;
    scheme.smoother = SmootherKind::interior;
    scheme.time_filter = TimeFilter::off;
    scheme.local_f_vorticity = true;
    scheme.flux_form_vorticity = true;
    scheme.local_f_helmholtz = true;
    return scheme;
}

bool operator==(const ForecastScheme& a, const ForecastScheme& b) {
    return a.forcing == b.forcing && a.boundary_zone_rows == b.boundary_zone_rows &&
           a.beta == b.beta && a.corner_rule == b.corner_rule && a.smoother == b.smoother &&
           a.time_filter == b.time_filter && a.hyperdiffusion == b.hyperdiffusion &&
           a.jacobian == b.jacobian && a.courant_sub_steps == b.courant_sub_steps &&
           a.local_f_vorticity == b.local_f_vorticity &&
           a.flux_form_vorticity == b.flux_form_vorticity &&
           a.local_f_helmholtz == b.local_f_helmholtz && a.open_outflow == b.open_outflow &&
           a.zone_at_inflow_only == b.zone_at_inflow_only &&
           a.equivalent_barotropic == b.equivalent_barotropic;
}

bool is_classic(const ForecastScheme& scheme) {
    return scheme == classic_scheme();
}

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

bool take_scheme_options(std::vector<std::string>& args, ForecastScheme& scheme,
                         std::string* error) {
    auto fail = [error](const std::string& line) {
        if (error != nullptr)
            *error = line;
        return false;
    };
    // First pass: find every scheme option and its value; the rest stays in args.
    std::vector<std::pair<std::string, std::string>> given;
    std::vector<std::string> rest;
    for (size_t at = 0; at < args.size(); ++at) {
        OptionWithValue option;
        if (!take_option_with_value(args, at, SCHEME_OPTION_NAMES, option)) {
            rest.push_back(args[at]);
            continue;
        }
        const std::string& name = option.name;
        if (!option.has_value || option.value.empty())
            return fail(name + " needs a value (" + name + " VALUE; --help lists them)");
        given.emplace_back(name, option.value);
    }
    // The preset first, wherever it was given, then the ingredients over it.
    ForecastScheme result = scheme;
    for (const auto& [name, value] : given) {
        if (name != "--scheme")
            continue;
        if (value == "classic") {
            result = classic_scheme();
        } else if (value == "modern") {
            result = modern_scheme();
        } else {
            return fail("--scheme " + value + ": the scheme is classic or modern");
        }
    }
    for (const auto& option : given) {
        // Named references: clang 14 cannot capture a structured binding in a lambda.
        const std::string& name = option.first;
        const std::string& value = option.second;
        auto refuse = [&](const std::string& allowed) {
            return fail(name + " " + value + ": it takes " + allowed);
        };
        // The value of a named choice into field; false (refused) for a name not in names.
        auto choose = [&](const auto& names, auto& field) {
            const auto v = value_named(names, value);
            if (!v)
                return refuse(choices(names));
            field = *v;
            return true;
        };
        if (name == "--forcing") {
            if (!choose(FORCING_NAMES, result.forcing))
                return false;
        } else if (name == "--boundary-zone") {
            if (value.size() != 1 || value[0] < '0' || value[0] > '0' + MAX_BOUNDARY_ZONE_ROWS)
                return refuse("a number of rows from 0 to " + zone_text(MAX_BOUNDARY_ZONE_ROWS));
            result.boundary_zone_rows = value[0] - '0';
        } else if (name == "--beta") {
            if (!choose(BETA_NAMES, result.beta))
                return false;
        } else if (name == "--corner-rule") {
            if (!choose(CORNER_NAMES, result.corner_rule))
                return false;
        } else if (name == "--smoothing") {
            if (!choose(SMOOTHER_NAMES, result.smoother))
                return false;
        } else if (name == "--time-filter") {
            if (!choose(FILTER_NAMES, result.time_filter))
                return false;
        } else if (name == "--hyperdiffusion") {
            if (!choose(HYPERDIFFUSION_NAMES, result.hyperdiffusion))
                return false;
        } else if (name == "--jacobian") {
            if (!choose(JACOBIAN_NAMES, result.jacobian))
                return false;
        } else if (name == "--sub-steps") {
            if (!choose(SUB_STEP_NAMES, result.courant_sub_steps))
                return false;
        } else if (name == "--relative-vorticity") {
            const auto v = value_named(RELATIVE_VORTICITY_NAMES, value);
            if (!v)
                return refuse(choices(RELATIVE_VORTICITY_NAMES));
            result.local_f_vorticity = *v >= 1;
            result.flux_form_vorticity = *v == 2;
        } else if (name == "--helmholtz") {
            if (!choose(HELMHOLTZ_NAMES, result.local_f_helmholtz))
                return false;
        } else if (name == "--outflow") {
            if (!choose(OUTFLOW_NAMES, result.open_outflow))
                return false;
        } else if (name == "--zone-where") {
            if (!choose(ZONE_WHERE_NAMES, result.zone_at_inflow_only))
                return false;
        } else if (name == "--equivalent-barotropic") {
            if (!choose(EQUIVALENT_BAROTROPIC_NAMES, result.equivalent_barotropic))
                return false;
        }
    }
    scheme = result;
    args = rest;
    return true;
}

std::string scheme_options_help() {
    return "  --scheme classic|modern\n"
           "                         the forecast scheme: classic (the default, the model as\n"
           "                         it has always been) or modern (forcing everywhere, a\n"
           "                         3-row boundary zone, beta, the linear corner rule,\n"
           "                         smoothing of the interior on both time levels, the local\n"
           "                         Coriolis parameter in the relative vorticity, taken in\n"
           "                         flux form, and in the Helmholtz term); the options below\n"
           "                         change one ingredient of the chosen scheme\n"
           "  --forcing core|everywhere\n"
           "                         vorticity advection on the core, copied outward, or at\n"
           "                         every interior point\n"
           "  --boundary-zone N      relax N rows (0 to 4) next to the fixed boundary toward it\n"
           "  --beta on|off          the input file's Coriolis parameter in the absolute\n"
           "                         vorticity (on) or the constant 1e-4 s-1 (off)\n"
           "  --corner-rule classic|linear\n"
           "                         the smoother's corners from their two neighbours, or a\n"
           "                         rule that leaves a uniform flow unchanged\n"
           "  --smoothing current-level|both-levels|interior|scale-selective|\n"
           "              change|change-scale-selective|off\n"
           "                         the smoother of KOVRA.d on the current time level only,\n"
           "                         on both levels of the leapfrog, on both levels at the\n"
           "                         interior points only (the fixed boundary kept as it is),\n"
           "                         on both levels as a smoother-desmoother of the interior\n"
           "                         (damps the shortest waves, spares the long ones), on both\n"
           "                         levels applied to the change since the analysis instead\n"
           "                         of the field (change: the plain smoother;\n"
           "                         change-scale-selective: the smoother-desmoother), or not\n"
           "                         at all\n"
           "  --time-filter off|robert-asselin|williams\n"
           "                         a filter of the leapfrog's odd/even-step oscillation\n"
           "  --hyperdiffusion off|on\n"
           "                         a sixth-order damping at every step that e-folds the\n"
           "                         two-grid-length wave in 2.4 hours and spares the long ones\n"
           "  --jacobian second|fourth\n"
           "                         Arakawa's second-order Jacobian, or his fourth-order one\n"
           "                         (waves of 4 grid lengths move at 0.85 of their speed, not\n"
           "                         0.64); with a strong jet it needs --sub-steps courant\n"
           "  --sub-steps off|courant\n"
           "                         the time step of KOVRA.d as it is, or divided so that the\n"
           "                         initial field's strongest wind crosses at most half a\n"
           "                         grid length a step\n"
           "  --relative-vorticity mean-f|local-f|flux-form\n"
           "                         the geostrophic vorticity over the grid's mean Coriolis\n"
           "                         parameter, or over each point's own, or in full,\n"
           "                         div(grad(phi) / f), with the tendency in the same form\n"
           "  --helmholtz constant|local-f\n"
           "                         the model's Helmholtz coefficient everywhere, or f^2/(gH)\n"
           "                         with each point's own f and the model's equivalent depth\n"
           "  --outflow fixed|radiation\n"
           "                         the boundary fixed everywhere, or where the height\n"
           "                         pattern leaves the grid moving with it (Orlanski)\n"
           "  --zone-where all|inflow\n"
           "                         the boundary zone all round, or only where the wind\n"
           "                         enters the grid\n"
           "  --equivalent-barotropic off|on\n"
           "                         the 500 hPa flow as a level of an atmosphere whose wind\n"
           "                         grows linearly from 0 at the ground to the tropopause:\n"
           "                         its relative vorticity carried 1.022 times faster than\n"
           "                         the planetary vorticity, as at the equivalent-barotropic\n"
           "                         level (489 hPa)\n";
}

std::vector<std::string> scheme_settings_lines(const ForecastScheme& scheme) {
    return {
        std::string("forcing ") + name_of(FORCING_NAMES, scheme.forcing),
        "boundary-zone " + zone_text(scheme.boundary_zone_rows),
        std::string("beta ") + name_of(BETA_NAMES, scheme.beta),
        std::string("corner-rule ") + name_of(CORNER_NAMES, scheme.corner_rule),
        std::string("smoothing ") + name_of(SMOOTHER_NAMES, scheme.smoother),
        std::string("time-filter ") + name_of(FILTER_NAMES, scheme.time_filter),
        std::string("hyperdiffusion ") + name_of(HYPERDIFFUSION_NAMES, scheme.hyperdiffusion),
        std::string("jacobian ") + name_of(JACOBIAN_NAMES, scheme.jacobian),
        std::string("sub-steps ") + name_of(SUB_STEP_NAMES, scheme.courant_sub_steps),
        std::string("relative-vorticity ") +
            name_of(RELATIVE_VORTICITY_NAMES, relative_vorticity_code(scheme)),
        std::string("helmholtz ") + name_of(HELMHOLTZ_NAMES, scheme.local_f_helmholtz),
        std::string("outflow ") + name_of(OUTFLOW_NAMES, scheme.open_outflow),
        std::string("zone-where ") + name_of(ZONE_WHERE_NAMES, scheme.zone_at_inflow_only),
        std::string("equivalent-barotropic ") +
            name_of(EQUIVALENT_BAROTROPIC_NAMES, scheme.equivalent_barotropic),
    };
}

std::string scheme_summary(const ForecastScheme& scheme) {
    if (is_classic(scheme))
        return "classic";
    if (scheme == modern_scheme())
        return "modern";
    // The nearer preset, and what differs from it.
    const std::vector<std::string> own = scheme_settings_lines(scheme);
    const std::vector<std::string> classic = scheme_settings_lines(classic_scheme());
    const std::vector<std::string> modern = scheme_settings_lines(modern_scheme());
    size_t off_classic = 0, off_modern = 0;
    for (size_t k = 0; k < own.size(); ++k) {
        off_classic += own[k] != classic[k];
        off_modern += own[k] != modern[k];
    }
    const bool from_modern = off_modern < off_classic;
    const std::vector<std::string>& base = from_modern ? modern : classic;
    std::string text = from_modern ? "modern" : "classic";
    for (size_t k = 0; k < own.size(); ++k) {
        if (own[k] != base[k])
            text += ", --" + own[k];
    }
    return text;
}
