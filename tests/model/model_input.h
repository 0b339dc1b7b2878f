// Input fields for whole runs of the model: a synthetic wave or the real analysis of
// tools/data_sources/analyses carried to the model grid, with the Coriolis parameter and map
// factor of the model's projection (polar stereographic true at 60 N, 254 km, pole at model
// (13, -8)).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forecast/model/grid.h"
#include "forecast/model/run_settings.h"

struct ModelInput {
    GridField heights;                // m
    GridField coriolis;               // s-1
    GridField map_factor;             // 1
    GridField initial_height_change;  // m per 12 h, -99 missing
    float analysis_parameters = 3.5f;
};

// Latitude (degrees) of model point (i, j).
double model_latitude(double i, double j);

// A westerly flow with a trough and a ridge, 5400 to 5900 m.
ModelInput wave_input();

// The 500 hPa analysis of the file (NCEP grid 6 text), interpolated bilinearly in grid
// coordinates; empty when the file cannot be read. The 12-hour change is missing everywhere.
std::optional<ModelInput> analysis_input(const std::string& path);

// Sets the grid as load_model_fields does from a file of these fields.
void set_initial_state(ModelGrid& grid, const ModelInput& input);

// The 161 records of an input file holding the fields (heights in both height blocks).
std::vector<uint8_t> input_file_bytes(const ModelInput& input, int records = 161);

// Settings of an ordinary run: full-size maps in screen mode 12, a one-hour step.
RunSettings ordinary_settings();
