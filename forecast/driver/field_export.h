// The export of a run (`KOVRA --export DIR`): every field a map shows, as a CSV table of grid
// points, and a run log of the time steps.
//
// A field table has one line per active grid point, rows j from north to south and within a
// row the columns i from west to east: the grid indices, the world position of the point on
// the map (the geometry file's grid_x, grid_y), its latitude and longitude on the model's
// projection, and the value in the unit the map shows. The run log has one line per time
// step: the forecast hour reached, the solver's sweep count, and whether the step's pass
// smoothed the geopotential.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forecast/forecast_netcdf/forecast_netcdf.h"
#include "forecast/model/forecast_scheme.h"
#include "model_grid/grid_field.h"

struct RunLogEntry {
    float forecast_hour = 0;  // h, after the step
    int sweeps = 0;           // solver sweeps of the step
    bool smoothed = false;    // the step's pass smoothed the geopotential
};

// The first six columns of a table's lines ("i,j,x,y,latitude,longitude,"), the same in every
// table of a run: made by its first table and kept with the grid they were made for.
struct PointColumns {
    int columns = 0, rows = 0;
    std::vector<float> grid_x, grid_y;
    std::string text;          // every point's columns, one point after another
    std::vector<size_t> ends;  // where each point's columns end in text
};

struct RunExport {
    std::filesystem::path folder;  // empty: nothing is exported
    std::vector<RunLogEntry> log;
    int sweeps = 0;                     // the sweep count last shown
    std::vector<std::string> warnings;  // the run's checks that failed
    PointColumns point_columns;         // kept from table to table
    int year = 0;                       // --year: the analysis's year, 0 when not known
    ForecastFileContent forecast_file;  // the fields of forecast.nc, kept as the maps show them
    // The run log's lines of a domain other than the regional one, in place of the scheme's:
    // "domain hemisphere" and the hemispheric model's settings. Empty for the regional domain.
    std::vector<std::string> domain_lines;
};

bool exporting(const RunExport& run);

// Writes folder/<name>.csv; value_name heads the value column ("height_dam", ...).
// Failures are ServiceErrors naming the file.
void write_field_table(RunExport& run, std::string_view name, std::string_view value_name,
                       const GridField& field, int columns, int rows, std::span<const float> grid_x,
                       std::span<const float> grid_y);
// Writes folder/run_log.csv, and folder/run_log.txt: "scheme <summary>", each ingredient as
// "<option> <value>" (or the run's domain_lines in their place), the input file as "input <name>",
// each map's valid time as "valid <hours> h DD/HHZ" ("unknown" where the name, or the year it would
// need, gives none), the units of the tables as "units ...", and each warning of the run as
// "warning <text>".
void write_run_log(const RunExport& run, const ForecastScheme& scheme,
                   const std::string& input_file_name);
