// The forecast scheme: the classic one of the model, or the ingredients a teacher can switch on
// one at a time, or all of them together as the modern preset.
//
// The classic scheme is the model as it has always been: the forcing computed on the core and
// copied outward, no boundary zone, the constant 1e-4 s-1 in the absolute vorticity, the
// smoother of the settings file with its corner rule, no time filter. Each ingredient adds to
// that path and changes nothing of it when off, so a classic run gives the same bits as before.
//
// Each option is described once, in the table of scheme_options(): its name, the values it
// takes, the field of ForecastScheme it sets, its help line and its classic and modern values.
// The presets, the run-log and summary lines, and the command line of KOVRA and VERIFY with
// its help (forecast/scheme_options/) are all made from that table; docs/model.md lists the same
// options (a test holds the two together).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class ForcingArea {
    core_copied,  // computed on i = 5..n-5, j = 5..m-5 and copied outward
    everywhere,   // computed at every interior point
};

enum class CornerRule {
    classic,  // a corner from its two boundary neighbours
    linear,   // a corner that keeps a field linear in i and j unchanged
};

// Where the smoother of the settings file acts when its turn comes.
enum class SmootherKind {
    current_level,    // the current level only: the older one keeps its roughness
    both_levels,      // the current and the older level alike
    scale_selective,  // both levels, smoother-desmoother of the interior (Shuman)
    interior,         // both levels, the plain smoother at the interior points only
    off,              // no smoothing
    // Both levels, the change since the analysis smoothed instead of the field: with the
    // plain smoother (the settings' corner rule) or the smoother-desmoother.
    change,
    change_scale_selective,
};

enum class TimeFilter {
    off,
    robert_asselin,  // Robert-Asselin filter of the middle level
    williams,        // Williams' variant: the filter's change shared with the new level
};

enum class JacobianOrder {
    second,  // the nine-point Jacobian of the grid
    fourth,  // 2 J(grid) - J(diagonal grid) where the wider stencil fits
};

// How the relative vorticity is taken from the geopotential.
enum class RelativeVorticity {
    mean_f,     // the Laplacian over the grid's mean Coriolis parameter
    local_f,    // the Laplacian over each point's own Coriolis parameter
    flux_form,  // div((1 / f) grad(phi)), the tendency equation in the same form
};

struct ForecastScheme {
    ForcingArea forcing = ForcingArea::core_copied;
    int boundary_zone_rows = 0;  // rows next to the boundary relaxed toward it
    bool beta = false;           // local Coriolis parameter in the absolute vorticity
    CornerRule corner_rule = CornerRule::classic;
    SmootherKind smoother = SmootherKind::current_level;
    TimeFilter time_filter = TimeFilter::off;
    bool hyperdiffusion = false;  // sixth-order damping of the shortest waves
    JacobianOrder jacobian = JacobianOrder::second;
    bool courant_sub_steps = false;  // time step divided by the initial Courant number
    RelativeVorticity relative_vorticity = RelativeVorticity::mean_f;
    bool local_f_helmholtz = false;      // Helmholtz coefficient f^2 / (g H) with the local f
    bool open_outflow = false;           // radiation condition where the flow leaves
    bool zone_at_inflow_only = false;    // the boundary zone only where the flow enters
    bool equivalent_barotropic = false;  // relative vorticity carried by the level p*'s wind

    bool operator==(const ForecastScheme&) const = default;
};

constexpr int MAX_BOUNDARY_ZONE_ROWS = 4;

// One value of an option: its name on the command line and the code it stands for in the
// scheme's field (the enumerator, the bool, or the number of rows).
struct SchemeValue {
    std::string_view name;
    int code = 0;
};

// One ingredient of the scheme as the command line, the help, the logs and the docs know it.
struct SchemeOption {
    std::string_view name;                // without the dashes: "forcing" is --forcing
    std::span<const SchemeValue> values;  // in the order the help and refusals list them
    std::string_view classic;             // its value in the classic scheme
    std::string_view modern;              // its value in the modern preset
    std::string_view help;                // one line of help, wrapped by the help text
    // The field it sets, as the code of its value.
    int (*get)(const ForecastScheme& scheme);
    void (*set)(ForecastScheme& scheme, int code);
    // For an option whose values are a range rather than names: the value's name in the
    // synopsis ("N") and what a refusal says it takes. Empty for named values.
    std::string_view value_name = {};
    std::string_view allowed = {};
};

// Every ingredient option, in the order of the help, the logs and the summaries.
std::span<const SchemeOption> scheme_options();

// The value of option called name, or nullptr when it takes no such value.
const SchemeValue* scheme_value_named(const SchemeOption& option, std::string_view name);

// The help line of the preset, --scheme classic|modern (scheme_command_line.h reads it).
std::string_view scheme_preset_help();

// The classic scheme (every member at its default) and the preset this project recommends.
ForecastScheme classic_scheme();
ForecastScheme modern_scheme();

bool is_classic(const ForecastScheme& scheme);

// "classic", "modern", or "modified" for any other choice of ingredients.
std::string_view scheme_preset_name(const ForecastScheme& scheme);

// "classic", "modern", or the preset with what differs from it, for example
// "modern, --time-filter off" or "classic, --beta on, --boundary-zone 3".
std::string scheme_summary(const ForecastScheme& scheme);

// Every ingredient as "name value" pairs, one per line, for logs and exports.
std::vector<std::string> scheme_settings_lines(const ForecastScheme& scheme);
