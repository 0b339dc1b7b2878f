// The choice of each stage from the scheme, and the stages that are more than one call of an
// operator: the vorticity with or without the scheme's terms, the boundary treatments and the
// smoothing on one or both levels.
#include "forecast/model/time_step_stages.h"

#include <cmath>
#include <utility>

#include "forecast/model/boundary_zone.h"
#include "forecast/model/courant_sub_steps.h"
#include "forecast/model/equivalent_barotropic.h"
#include "forecast/model/fourth_order_jacobian.h"
#include "forecast/model/hyperdiffusion.h"
#include "forecast/model/smoother.h"
#include "forecast/model/tendency_solver.h"
#include "forecast/model/time_filter.h"
#include "forecast/model/time_loop.h"
#include "forecast/model/vorticity_advection.h"

namespace {

// The vorticity.

const GridField& classic_vorticity(const ModelGrid& grid, const GridField& phi,
                                   const VorticityTerms&, GridField& carried, GridField&) {
    absolute_vorticity_of(phi, grid.map_factor, grid.grid_columns, grid.grid_rows,
                          grid.grid_spacing_squared, grid.mean_coriolis, carried);
    return carried;
}

const GridField& scheme_vorticity(const ModelGrid& grid, const GridField& phi,
                                  const VorticityTerms& terms, GridField& carried, GridField&) {
    scheme_absolute_vorticity_of(phi, grid.map_factor, grid.coriolis, grid.grid_columns,
                                 grid.grid_rows, grid.grid_spacing_squared, grid.mean_coriolis,
                                 terms, carried);
    return carried;
}

// The forcing carries the relative vorticity weighted; the map shows it as it is.
const GridField& weighted_vorticity(const ModelGrid& grid, const GridField& phi,
                                    const VorticityTerms& terms, GridField& carried,
                                    GridField& shown) {
    scheme_absolute_vorticity_of(phi, grid.map_factor, grid.coriolis, grid.grid_columns,
                                 grid.grid_rows, grid.grid_spacing_squared, grid.mean_coriolis,
                                 terms, carried, &shown);
    return shown;
}

VorticityStage vorticity_stage(const ForecastScheme& scheme) {
    VorticityStage stage;
    stage.terms.beta = scheme.beta;
    stage.terms.local_f = scheme.relative_vorticity != RelativeVorticity::mean_f;
    stage.terms.flux_form = scheme.relative_vorticity == RelativeVorticity::flux_form;
    if (scheme.equivalent_barotropic) {
        stage.terms.relative_weight = EQUIVALENT_BAROTROPIC_FACTOR;
        stage.compute = weighted_vorticity;
    } else if (stage.terms.beta || stage.terms.local_f) {
        stage.compute = scheme_vorticity;
    } else {
        stage.compute = classic_vorticity;
    }
    return stage;
}

// The forcing.

using Forcing = void (*)(ModelGrid& grid, int columns, int rows, double grid_spacing_squared);

Forcing forcing_stage(const ForecastScheme& scheme) {
    if (scheme.jacobian == JacobianOrder::fourth) {
        if (scheme.forcing == ForcingArea::everywhere) {
            return [](ModelGrid& grid, int n, int m, double d2) {
                compute_vorticity_advection_fourth_order(grid, n, m, d2, ForcingArea::everywhere);
            };
        }
        return [](ModelGrid& grid, int n, int m, double d2) {
            compute_vorticity_advection_fourth_order(grid, n, m, d2, ForcingArea::core_copied);
        };
    }
    return scheme.forcing == ForcingArea::everywhere ? compute_vorticity_advection_everywhere
                                                     : compute_vorticity_advection;
}

// The boundary. Where the flow leaves, the boundary's tendency comes from the radiation
// condition from the third step on, once there are three levels to measure the speed from.

bool fixed_boundary(ModelGrid&, int, int, double, BoundaryState&) {
    return false;
}

bool fixed_boundary_marking_outflow(ModelGrid& grid, int n, int m, double, BoundaryState& state) {
    mark_outflow(grid.geopotential[LEVEL_CURRENT], n, m, state.flow);
    return false;
}

template <bool marks_before>
bool radiating_boundary(ModelGrid& grid, int n, int m, double dt, BoundaryState& state) {
    if (grid.steps_taken >= 2) {
        radiate_boundary(state.older_level, grid.geopotential[LEVEL_PREVIOUS],
                         grid.geopotential[LEVEL_CURRENT], n, m, dt, grid.geopotential_tendency,
                         state.flow);
        return true;
    }
    if (marks_before)
        mark_outflow(grid.geopotential[LEVEL_CURRENT], n, m, state.flow);
    return false;
}

void no_relaxation(ModelGrid&, int, int, int, double, const BoundaryState&) {}

void relaxation_all_round(ModelGrid& grid, int n, int m, int rows, double span,
                          const BoundaryState&) {
    relax_boundary_zone(grid.geopotential[LEVEL_NEXT], grid.initial_geopotential, n, m, rows, span);
}

void relaxation_at_inflow(ModelGrid& grid, int n, int m, int rows, double span,
                          const BoundaryState& state) {
    relax_boundary_zone_at_inflow(grid.geopotential[LEVEL_NEXT], grid.initial_geopotential, n, m,
                                  rows, span, state.flow);
}

void keep_nothing(const ModelGrid&, BoundaryState&) {}

void keep_previous_level(const ModelGrid& grid, BoundaryState& state) {
    state.older_level = grid.geopotential[LEVEL_PREVIOUS];
}

BoundaryStage boundary_stage(const ForecastScheme& scheme) {
    BoundaryStage stage;
    const bool at_inflow = scheme.zone_at_inflow_only;
    if (scheme.open_outflow) {
        stage.before_solve = at_inflow ? radiating_boundary<true> : radiating_boundary<false>;
        stage.keep = keep_previous_level;
    } else {
        stage.before_solve = at_inflow ? fixed_boundary_marking_outflow : fixed_boundary;
        stage.keep = keep_nothing;
    }
    stage.zone_rows = scheme.boundary_zone_rows;
    stage.relax = scheme.boundary_zone_rows == 0 ? no_relaxation
                  : at_inflow                    ? relaxation_at_inflow
                                                 : relaxation_all_round;
    return stage;
}

// The smoothing.

void smooth_current_level(ModelGrid& grid, int n, int m, float s, LevelSmoother field) {
    field(grid, n, m, s);
}

// The older level too (once there is one), so the leapfrog starts its next step from a pair of
// the same smoothness and no odd/even step is kicked.
template <void (*smooth_one)(ModelGrid&, int, int, float, LevelSmoother)>
void smooth_both_levels(ModelGrid& grid, int n, int m, float s, LevelSmoother field) {
    if (grid.steps_taken > 0) {
        std::swap(grid.geopotential[LEVEL_PREVIOUS], grid.geopotential[LEVEL_CURRENT]);
        smooth_one(grid, n, m, s, field);
        std::swap(grid.geopotential[LEVEL_PREVIOUS], grid.geopotential[LEVEL_CURRENT]);
    }
    smooth_one(grid, n, m, s, field);
}

// Smoothing the change needs the start, which the loop keeps from its first pass on; before
// the first step there is no change to smooth.
void smooth_change(ModelGrid& grid, int n, int m, float s, LevelSmoother field) {
    if (grid.steps_taken > 0)
        smooth_change_from_start(grid, grid.initial_geopotential, n, m, s, field);
}

void smooth_on_cadence(ModelGrid& grid, const RunSettings& settings, const ForecastDisplay& display,
                       const SmoothingStage& stage) {
    const int n = grid.grid_columns;
    const int m = grid.grid_rows;
    if (settings.smooth_every == 1.0f) {
        stage.levels(grid, n, m, settings.smoothing_parameter, stage.field);
        return;
    }
    grid.steps_since_smoothing = float(double(grid.steps_since_smoothing) + 1.0);
    const float q = float(double(grid.steps_since_smoothing) / double(settings.smooth_every));
    const float whole = std::trunc(q);
    const bool due = q == whole;
    if (due) {
        stage.levels(grid, n, m, settings.smoothing_parameter, stage.field);
        grid.steps_since_smoothing = 0.0f;
    }
    if (display.show_smoothing)
        display.show_smoothing(due);
}

void no_smoothing(ModelGrid&, const RunSettings&, const ForecastDisplay&, const SmoothingStage&) {}

SmoothingStage smoothing_stage(const ForecastScheme& scheme) {
    SmoothingStage stage;
    stage.when_due = smooth_on_cadence;
    // The change is smoothed with the plain corners, which take a corner from its two boundary
    // neighbours only: where the boundary is fixed its change is 0 and stays 0. The linear
    // rule is for fields (it keeps a uniform flow); on a change it would draw the corners
    // toward the interior's change and move the fixed boundary.
    const LevelSmoother corners = scheme.corner_rule == CornerRule::linear
                                      ? smooth_geopotential_linear_corners
                                      : smooth_geopotential;
    switch (scheme.smoother) {
        case SmootherKind::current_level:
            stage.levels = smooth_current_level;
            stage.field = corners;
            break;
        case SmootherKind::both_levels:
            stage.levels = smooth_both_levels<smooth_current_level>;
            stage.field = corners;
            break;
        case SmootherKind::scale_selective:
            stage.levels = smooth_both_levels<smooth_current_level>;
            stage.field = smooth_and_desmooth_interior;
            break;
        case SmootherKind::interior:
            stage.levels = smooth_both_levels<smooth_current_level>;
            stage.field = smooth_interior;
            break;
        case SmootherKind::change:
            stage.levels = smooth_both_levels<smooth_change>;
            stage.field = smooth_geopotential;
            break;
        case SmootherKind::change_scale_selective:
            stage.levels = smooth_both_levels<smooth_change>;
            stage.field = smooth_and_desmooth_interior;
            break;
        case SmootherKind::off:
            stage.when_due = no_smoothing;
            break;
    }
    return stage;
}

// The rest.

int one_step(const ModelGrid&, double) {
    return 1;
}

const GridField* constant_helmholtz(const ModelGrid&, GridField&) {
    return nullptr;
}

const GridField* local_helmholtz(const ModelGrid& grid, GridField& result) {
    local_helmholtz_coefficients(grid.coriolis, grid.grid_columns, grid.grid_rows,
                                 grid.mean_coriolis, result);
    return &result;
}

void no_damping(GridField&, int, int, double) {}

void no_time_filter(ModelGrid&, int, int) {}

}  // namespace

TimeStepStages choose_stages(const ForecastScheme& scheme) {
    TimeStepStages stages;
    stages.sub_steps = scheme.courant_sub_steps ? courant_sub_steps : one_step;
    stages.vorticity = vorticity_stage(scheme);
    stages.forcing = forcing_stage(scheme);
    stages.boundary = boundary_stage(scheme);
    stages.smoothing = smoothing_stage(scheme);
    stages.helmholtz = scheme.local_f_helmholtz ? local_helmholtz : constant_helmholtz;
    stages.flux_form = scheme.relative_vorticity == RelativeVorticity::flux_form;
    stages.damping = scheme.hyperdiffusion ? apply_hyperdiffusion : no_damping;
    stages.time_filter = scheme.time_filter == TimeFilter::williams         ? williams_filter
                         : scheme.time_filter == TimeFilter::robert_asselin ? robert_asselin_filter
                                                                            : no_time_filter;
    return stages;
}
