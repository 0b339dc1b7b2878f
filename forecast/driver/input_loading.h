// Loading of everything a run draws with and the model's input: the graphics screen, the map
// picture, the map geometry file "BARODATA.D", the two stroke fonts, and the input file.
#pragma once

#include "forecast/driver/kovra_run.h"
#include "forecast/model/time_loop.h"

// Sets the graphics screen, loads the picture of the layout, reads "BARODATA.D", loads the
// fonts, opens the input file (record file of 100-byte records, left open for the run) and
// hands over to load_model_fields. A geometry file whose grid does not fit the model, or
// whose frame lies beyond any screen, is refused with a ServiceError naming the file.
void load_input_data(KovraRun& run, const ForecastDisplay& display);

// Reads the input file's 161 records from input_file, a record file of 100-byte records
// opened by the driver, and sets the initial state from them as set_initial_state does.
// A file of fewer than 161 records is refused before anything is read: ServiceError
// "<name> holds <n> records; a KOVRA input file has 161 (make one with ANALYZE or INGEST)".
// A GRIB or netCDF file (its first bytes) is named as one that INGEST brings in: the refusal
// of a short one says so, and a whole one is read as any file after a line on standard error.
// Refused settings or grid sizes give settings_refused and read nothing.
ModelStatus load_model_fields(ModelGrid& grid, const RunSettings& settings, FileTable& files,
                              int input_file, const ForecastDisplay& display);
