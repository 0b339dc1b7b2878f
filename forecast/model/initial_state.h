// Loading of the model's initial state from the open input file.
#pragma once

#include <string>

#include "forecast/model/grid.h"
#include "forecast/model/run_settings.h"
#include "forecast/model/time_loop.h"

struct FileTable;

// The two lines shown when an initial height is -99 or below 2500 m. With the balance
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

// Reads the model's record blocks from input_file, a record file of 100-byte records opened
// by the driver: the initial heights chosen by initial_field_source (records 1-20 or 121-140),
// the Coriolis parameter (21-40), the map factor (41-60), the 12-hour height change before the
// analysis (101-120) and the packed analysis parameters (record 161, field 1). Sets the three
// geopotential levels, previous_height, the first guess of the tendency, mean_coriolis,
// analysis_c and analysis_gain, grid_spacing_squared and forecast_hour = 0.
//
// A file of fewer than 161 records is refused before anything is read: ServiceError
// "load_model_fields: <name>: holds <n> records, a model input file needs at least 161".
// An initial height of -99 or below 2500 m calls display.stop_unusable_heights and returns
// unusable_heights; nothing after that value is read. Settings or a grid size that
// check_model_settings or check_grid_size refuses give settings_refused and read nothing.
ModelStatus load_model_fields(ModelGrid& grid, const RunSettings& settings, FileTable& files,
                              int input_file, const ForecastDisplay& display);

// Unpacks analysis_parameters into analysis_c (whole part) and analysis_gain (first decimal
// over 10): 3.5 gives 3 and 0.5, 2.99 gives 2 and 1.
void unpack_analysis_parameters(ModelGrid& grid);
