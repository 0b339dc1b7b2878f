// The forecast scheme: the classic one of the model, or the ingredients a teacher can switch on
// one at a time, or all of them together as the modern preset.
//
// The classic scheme is the model as it has always been: the forcing computed on the core and
// copied outward, no boundary zone, the constant 1e-4 s-1 in the absolute vorticity, the
// smoother of the settings file with its corner rule, no time filter. Each ingredient adds to
// that path and changes nothing of it when off, so a classic run gives the same bits as before.
//
// The options are parsed here, once, for every program that runs the model (KOVRA, VERIFY):
//   --scheme classic|modern       the preset (default classic); the options below change it
//   --forcing core|everywhere     vorticity advection on the core and copied outward, or
//                                 computed at every interior point
//   --boundary-zone N             N rows next to the fixed boundary relaxed toward it (0..4)
//   --beta on|off                 the Coriolis parameter of the input file in the absolute
//                                 vorticity instead of the constant 1e-4 s-1
//   --corner-rule classic|linear  the smoother's corners from their two boundary neighbours,
//                                 or by a rule that keeps a linear field (a uniform flow)
//   --smoothing current-level|both-levels|scale-selective|change|change-scale-selective|off
//                                 the smoother of the settings file (every smooth_every steps
//                                 with its parameter) on the current level only, or on both
//                                 levels of the leapfrog so that they stay a consistent pair;
//                                 or on both levels as a smoother-desmoother of the interior,
//                                 which damps the shortest waves and spares the long ones;
//                                 or, on both levels, either of the two applied to the
//                                 change since the analysis instead of the field; or none
//   --time-filter off|robert-asselin|williams
//                                 a filter of the leapfrog's computational mode
//   --hyperdiffusion off|on       a sixth-order damping of the shortest waves at every step
//   --jacobian second|fourth      Arakawa's second- or fourth-order Jacobian for the forcing
//   --sub-steps off|courant       the time step divided so that the advective Courant number
//                                 of the initial field's strongest wind is at most 0.5
//   --relative-vorticity mean-f|local-f|flux-form
//                                 the Laplacian of the geopotential over the grid's mean
//                                 Coriolis parameter, or over each point's own, or the
//                                 divergence of its gradient over the f of the place (the
//                                 tendency equation then in the same form)
//   --helmholtz constant|local-f  the model's Helmholtz coefficient everywhere, or f^2 / (g H)
//                                 with each point's own f and the model's equivalent depth
//   --outflow fixed|radiation     the boundary fixed everywhere, or where the flow leaves
//                                 moving by Orlanski's radiation condition
//   --zone-where all|inflow       the boundary zone all round, or only where the flow enters
//   --equivalent-barotropic off|on
//                                 the 500 hPa flow as a level of an equivalent-barotropic
//                                 atmosphere: its relative vorticity carried by the wind of
//                                 the equivalent-barotropic level, the planetary vorticity by
//                                 the level's own (equivalent_barotropic.h)
#pragma once

#include <span>
#include <string>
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

struct ForecastScheme {
    ForcingArea forcing = ForcingArea::core_copied;
    int boundary_zone_rows = 0;  // rows next to the boundary relaxed toward it
    bool beta = false;           // local Coriolis parameter in the absolute vorticity
    CornerRule corner_rule = CornerRule::classic;
    SmootherKind smoother = SmootherKind::current_level;
    TimeFilter time_filter = TimeFilter::off;
    bool hyperdiffusion = false;  // sixth-order damping of the shortest waves
    JacobianOrder jacobian = JacobianOrder::second;
    bool courant_sub_steps = false;      // time step divided by the initial Courant number
    bool local_f_vorticity = false;      // relative vorticity over the local Coriolis parameter
    bool flux_form_vorticity = false;    // div((1 / f) grad(phi)), the tendency equation with it
    bool local_f_helmholtz = false;      // Helmholtz coefficient f^2 / (g H) with the local f
    bool open_outflow = false;           // radiation condition where the flow leaves
    bool zone_at_inflow_only = false;    // the boundary zone only where the flow enters
    bool equivalent_barotropic = false;  // relative vorticity carried by the level p*'s wind
};

constexpr int MAX_BOUNDARY_ZONE_ROWS = 4;

// The classic scheme (every member at its default) and the preset this project recommends.
ForecastScheme classic_scheme();
ForecastScheme modern_scheme();

bool is_classic(const ForecastScheme& scheme);
bool operator==(const ForecastScheme& a, const ForecastScheme& b);

// Takes the scheme options out of args, in any place and in any order (--scheme first sets
// the preset, then each ingredient option changes it). On a bad option returns false with one
// line naming the option and what it takes.
bool take_scheme_options(std::vector<std::string>& args, ForecastScheme& scheme,
                         std::string* error);

// The help lines of the scheme options.
std::string scheme_options_help();

// "classic", "modern", or the preset with what differs from it, for example
// "modern, --time-filter off" or "classic, --beta on, --boundary-zone 3".
std::string scheme_summary(const ForecastScheme& scheme);

// Every ingredient as "name value" pairs, one per line, for logs and exports.
std::vector<std::string> scheme_settings_lines(const ForecastScheme& scheme);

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
