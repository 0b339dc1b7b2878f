// The stages of a time step, chosen from the scheme once, at the start of a run.
//
// Each ingredient of the scheme (forecast_scheme.h) is a choice among plain functions: how
// the absolute vorticity is taken, how the forcing is computed, how the boundary is treated
// before the solver and after the step, how and when the geopotential is smoothed, what damps
// the new level, and which filter acts on the leapfrog's levels. choose_stages makes every one
// of those choices; the time loop then calls the stages in turn and tests no option. The
// classic scheme's stages are the model as it has always been, to the bit.
#pragma once

#include "forecast/model/absolute_vorticity.h"
#include "forecast/model/change_smoother.h"
#include "forecast/model/forecast_scheme.h"
#include "forecast/model/grid.h"
#include "forecast/model/outflow_boundary.h"
#include "forecast/model/run_settings.h"

struct ForecastDisplay;

// The absolute vorticity of a geopotential field phi over the active grid: into carried the
// one the forcing carries; the function returns the one a map shows, which is carried itself
// unless the relative part is weighted (then it is written into shown_space).
struct VorticityStage {
    VorticityTerms terms;
    const GridField& (*compute)(const ModelGrid& grid, const GridField& phi,
                                const VorticityTerms& terms, GridField& carried,
                                GridField& shown_space) = nullptr;
};

// What the boundary treatment keeps from step to step.
struct BoundaryState {
    BoundaryFlow flow;      // where the flow leaves the grid
    GridField older_level;  // m2 s-2, the level before the previous one (radiation condition)
};

struct BoundaryStage {
    // Before the solver: the boundary's tendency where the boundary moves, written into
    // grid.geopotential_tendency (the result is then true: the solver takes it as given), or
    // the marks of where the flow leaves the grid. dt is the step in seconds.
    bool (*before_solve)(ModelGrid& grid, int columns, int rows, double dt,
                         BoundaryState& state) = nullptr;
    // After the step: the new level's rows next to the boundary relaxed toward the analysis
    // over span seconds.
    void (*relax)(ModelGrid& grid, int columns, int rows, int zone_rows, double span,
                  const BoundaryState& state) = nullptr;
    int zone_rows = 0;
    // After the step, before the levels shift: what the next before_solve needs kept.
    void (*keep)(const ModelGrid& grid, BoundaryState& state) = nullptr;
};

struct SmoothingStage {
    // At the top of each pass that begins a step of the settings: the smoothing when its turn
    // comes, and its notice on the display.
    void (*when_due)(ModelGrid& grid, const RunSettings& settings, const ForecastDisplay& display,
                     const SmoothingStage& stage) = nullptr;
    // One smoothing of the level or levels the scheme smooths, with field's smoother.
    void (*levels)(ModelGrid& grid, int columns, int rows, float s, LevelSmoother field) = nullptr;
    LevelSmoother field = nullptr;
};

struct TimeStepStages {
    // The sub-steps of one step of the settings (time_step_seconds) for the initial field.
    int (*sub_steps)(const ModelGrid& grid, double time_step_seconds) = nullptr;
    VorticityStage vorticity;
    void (*forcing)(ModelGrid& grid, int columns, int rows, double grid_spacing_squared) = nullptr;
    BoundaryStage boundary;
    SmoothingStage smoothing;
    // The Helmholtz coefficients of the solver for the grid's Coriolis parameters into result;
    // nullptr (the constant coefficient) or &result.
    const GridField* (*helmholtz)(const ModelGrid& grid, GridField& result) = nullptr;
    bool flux_form = false;  // the tendency equation in flux form
    // On the new level after each step, over span seconds.
    void (*damping)(GridField& phi, int columns, int rows, double span) = nullptr;
    // On the leapfrog's three levels after each leapfrog step.
    void (*time_filter)(ModelGrid& grid, int columns, int rows) = nullptr;
};

TimeStepStages choose_stages(const ForecastScheme& scheme);
