// The export's netCDF file, forecast.nc: the driver keeps each field as its map is drawn and
// writes the file once the last height-change map is drawn, so a run ended early leaves an
// earlier forecast.nc as it was. Without a known analysis time (no --year, or a name that
// gives none) the file is not written, and one warning line says why: a file with a guessed
// year would put the forecast at a wrong date in every tool that opens it.
#pragma once

#include "forecast/driver/kovra_run.h"

// Keeps the heights and vorticity of the map at map_hour (0, 12, 24 or 36).
void keep_map_fields(KovraRun& run, int map_hour);
// Keeps height change k (0: the initial one, 1..3: 00-12, 12-24, 24-36) as shown on its map.
void keep_height_change(KovraRun& run, int k, const GridField& change);
// Writes <export folder>/forecast.nc; a ServiceError naming it when it cannot be written.
void write_forecast_file(const KovraRun& run);
