// The model's initial state, set from the fields of an input file.
#pragma once

#include <string>

#include "forecast/model/grid.h"
#include "forecast/model/run_settings.h"
#include "forecast/model/time_loop.h"

// The two lines shown when an initial height is not usable (usable_initial_height: -99, not a
// finite number, below 2500 m or above 7000 m). With the balance
// approximation (initial_field_source 1):
//   " Data from Balance Approximation Not Available !!"
//   " Run program 'Balance' or run 'KOVRA' using Height Analysis option "
// With the height analysis (0):
//   " Height Analysis of <input file name>: Missing or Bad Heights !!"
//   " Check the file, or run 'KOVRA' using Balance Approximation option "
struct UnusableHeightsMessage {
    std::string first_line;
    std::string second_line;
};
UnusableHeightsMessage unusable_heights_message(float initial_field_source,
                                                const std::string& input_file_name);
// A line of that message as a line of text (for standard error, a log): without the blanks
// that set it on the screen.
std::string unpadded_message_line(const std::string& line);

// Sets the initial state from the fields of an input file named input_file_name: the initial
// heights chosen by initial_field_source (the height analysis, or the balance heights for 1),
// the Coriolis parameter, the map factor, the 12-hour height change before the analysis and
// the packed analysis parameters. Sets the three geopotential levels, previous_height, the
// first guess of the tendency, mean_coriolis, analysis_c and analysis_gain,
// grid_spacing_squared and forecast_hour = 0.
//
// An initial height that is not usable (usable_initial_height, model_grid/height_bounds.h)
// calls display.stop_unusable_heights and returns
// unusable_heights; nothing after that value reaches the grid. Settings or a grid size that
// check_model_settings or check_grid_size refuses give settings_refused and set nothing.
ModelStatus set_initial_state(ModelGrid& grid, const RunSettings& settings, const ModelInput& input,
                              const std::string& input_file_name, const ForecastDisplay& display);

// Unpacks analysis_parameters into analysis_c (whole part) and analysis_gain (first decimal
// over 10): 3.5 gives 3 and 0.5, 2.99 gives 2 and 1.
void unpack_analysis_parameters(ModelGrid& grid);
