// Input fields for whole runs of the model: a synthetic wave or the real analysis of
// tools/data_sources/analyses carried to the model grid, with the Coriolis parameter and map
// factor of the model's projection; and the model's own loader to put them on the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forecast/model/grid.h"
#include "forecast/model/run_settings.h"
#include "model_grid/input_file.h"

// A westerly flow with a trough and a ridge, 5400 to 5900 m; the 12-hour change missing,
// the analysis parameters packed as 3.5.
ModelInput wave_input();

// The 500 hPa analysis of the file (NCEP grid 6 text) carried to the model grid as the sample
// input is; empty when the file cannot be read.
std::optional<ModelInput> analysis_input(const std::string& path);

// Sets the grid from the input with the model's loader (set_initial_state) under ordinary
// settings, as from a file named "input.50R"; throws std::runtime_error unless it succeeds.
void load_input(ModelGrid& grid, const ModelInput& input);

// The bytes of an input file holding the fields (the heights in both height blocks), cut or
// padded with zero records to the number of records given.
std::vector<uint8_t> input_file_bytes(const ModelInput& input, int records);

// Settings of an ordinary run: full-size maps in screen mode 12, a one-hour step.
RunSettings ordinary_settings();
