// The model's grid record and constants.
//
// ModelGrid is the one record of grid fields of a forecast run: the geopotential at three time
// levels, the fields read from the input file, the operators' results and the two display
// fields that the plots read. Every field is a GridField indexed (i, j) with column i = 1..25
// west to east and row j = 1..20 north to south (index 0 spare); the operators work on the
// active grid 1..grid_columns x 1..grid_rows only. The driver creates the one instance at
// start-up, copies the active size from the map geometry into grid_columns and grid_rows
// (after check_grid_size), and passes it by reference to every model operation.
//
// Numbers: every field and named scalar is single precision; formulas are evaluated in double
// and rounded to float where they are stored, so two runs on the same input give the same bits
// on any machine. The constants keep the precision in which the model has always held them.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "forecast/model/run_checks.h"
#include "model_grid/grid_field.h"
#include "model_grid/grid_projection.h"
#include "model_grid/input_file.h"

constexpr double GRID_SPACING_M =
    grid_projection::GRID_SPACING_KM * 1000.0;        // m, d (only d * d is used)
constexpr float GRAVITY = 9.8016f;                    // m s-2, heights to geopotential and back
constexpr float HEIGHT_DISPLAY_DIVISOR = 98.016f;     // m2 s-2 per dam, geopotential to decametres
constexpr double SECONDS_PER_12_HOURS = 43200.0;      // s
constexpr float VORTICITY_OFFSET = 0.0001f;           // s-1, added to the relative vorticity
constexpr float VORTICITY_DISPLAY_SCALE = 100000.0f;  // absolute vorticity to units of 1e-5 s-1
constexpr float OVER_RELAXATION = 1.7f;               // solver's over-relaxation factor
constexpr double HELMHOLTZ_COEFFICIENT = double(8.7e-13f);  // m-2, lambda of the solver
constexpr float TOLERANCE_FACTOR = 2.315e-05f;  // per s, tolerance = error growth * this
constexpr int MAX_SWEEPS = 70;                  // sweeps the solver has to converge in
constexpr int FAILING_SWEEP = MAX_SWEEPS + 1;   // the sweep after which it gives up

constexpr int LEVEL_PREVIOUS = 1;  // geopotential at step n - 1
constexpr int LEVEL_CURRENT = 2;   // geopotential at step n
constexpr int LEVEL_NEXT = 3;      // geopotential at step n + 1

// The smallest active grid: the forcing's boundary copy reaches five points in from each edge,
// and on a grid of 10 x 10 or more every copied value comes from the computed core.
constexpr int MIN_GRID_COLUMNS = 10;
constexpr int MIN_GRID_ROWS = 10;

struct ModelGrid {
    // Active grid size (from the map geometry).
    int grid_columns = MAX_GRID_COLUMNS;
    int grid_rows = MAX_GRID_ROWS;
    double grid_spacing_squared = 0.0;  // m2, d * d, set by set_initial_state

    std::array<GridField, 4> geopotential{};   // m2 s-2, levels 1..3 (LEVEL_*), index 0 spare
    GridField geopotential_tendency{};         // m2 s-3, zero on the boundary once solved
    GridField absolute_vorticity{};            // s-1, as the forcing carries it
    GridField vorticity_advection{};           // s-3, the Jacobian forcing
    GridField coriolis{};                      // s-1, from the input file
    GridField map_factor{};                    // 1, from the input file
    GridField initial_height_change{};         // m per 12 h before the analysis, -99 = missing
    GridField analysis_height{};               // m, the initial heights as read
    GridField previous_height{};               // m, heights at the last saved forecast hour
    std::array<GridField, 4> height_change{};  // m, k = 1..3: the 12 hours ending at save k
    GridField display_heights{};               // dam (or m for height changes): plotted heights
    GridField display_vorticity{};             // 1e-5 s-1: plotted absolute vorticity

    // The smoother's work grids; every call fills them before reading.
    GridField smooth_source{};
    GridField smooth_result{};

    // The geopotential at the start of the run (m2 s-2): the state the boundary keeps, toward
    // which a boundary zone relaxes.
    GridField initial_geopotential{};
    // The run's health: the computational mode and the range of the heights.
    RunChecks run_checks{};

    // Scalar state of the run.
    float forecast_hour = 0.0f;          // h since the analysis
    float mean_coriolis = 0.0f;          // s-1, mean of coriolis over the active grid
    float analysis_parameters = 0.0f;    // packed objective-analysis parameters (C + gain / 10)
    float analysis_c = 0.0f;             // whole part of analysis_parameters
    float analysis_gain = 0.0f;          // first decimal of analysis_parameters, as a fraction
    float steps_since_smoothing = 0.0f;  // time steps since the last smoothing
    int first_height_record = 0;         // record numbers of the initial height block
    int last_height_record = 0;
    int steps_taken = 0;  // time steps made so far (the saves are decided by this count)
};

// Nothing when columns x rows is an active grid the model can work on (10..25 x 10..20), else
// the refusal: one line naming the sizes and the range allowed, for example
// "grid size 30 x 20: the model grid holds 10 to 25 columns and 10 to 20 rows".
std::optional<std::string> check_grid_size(int columns, int rows);
