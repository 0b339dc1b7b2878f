// One forecast of a verification: the model run from an initial analysis with the run
// settings, with no screen, keeping the heights of the 12-, 24- and 36-hour maps.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "forecast/hemisphere/hemisphere_forecast.h"
#include "forecast/model/forecast_scheme.h"
#include "forecast/model/grid.h"
#include "forecast/model/run_settings.h"
#include "model_grid/input_file.h"

struct ForecastCase {
    GridField initial_heights;           // m, the heights the model started from
    std::array<GridField, 4> heights{};  // m, entry k = the 12 k-hour map (k = 1..3)
    std::vector<std::string> warnings;   // the run's checks that failed
};

// Runs the model on the grid of columns x rows from the input of the file name. The heights
// of each map are the model's own floats (geopotential / GRAVITY, as its height-change maps
// take them). Throws VerifyError naming the file with the model's own message when it
// refuses the initial heights or its solver gives up.
// Throws VerifyError as run_forecast_case does when the model refuses the initial heights of
// input under the settings (the balance heights, say, of a file that has none), running nothing.
void check_initial_heights(const RunSettings& settings, int columns, int rows,
                           const ModelInput& input, const std::string& name);

// The scheme is the forecast's (forecast_scheme.h); the run's warnings (run_checks.h), if
// any, come back in warnings.
ForecastCase run_forecast_case(const RunSettings& settings, const ForecastScheme& scheme,
                               int columns, int rows, const ModelInput& input,
                               const std::string& name);

// The hemispheric model's forecast from its start analysis, brought onto the grid of columns x
// rows as KOVRA --domain hemisphere brings it (hemisphere_run.h): the heights of each map are
// the initial heights of input plus the sampled change, so a run that changes nothing scores
// as persistence. Throws VerifyError naming the file when the model refuses the initial
// heights or the companion (the companion's name with the model's line).
// points keeps the grid's points with their spectral factors from one case to the next (the
// grid and truncation being the same for every case of a run); empty, it is made here.
ForecastCase run_hemisphere_case(const RunSettings& settings, int columns, int rows,
                                 const ModelInput& input, const std::string& name,
                                 const HemisphereAnalysis& start,
                                 const HemisphereSettings& hemisphere, HemispherePoints& points);
