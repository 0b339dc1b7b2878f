// The companion a run of --domain hemisphere starts from: MMDDHHZ.hemisphere.nc beside the
// chosen input file, read through the netCDF module and checked against the input's time.
#pragma once

#include "forecast/driver/kovra_run.h"
#include "model_grid/hemisphere_analysis.h"

// Reads the companion of run.driver.input_file_name in the working folder (any letter case).
// A ServiceError "<companion>: <what>; make it with INGEST --hemisphere SOURCE <input>" when it
// is missing or unreadable, or holds another valid time than the input's name (and --year,
// when given).
HemisphereAnalysis read_input_companion(const KovraRun& run);
