// The run settings file "KOVRA.d": nine labelled numbers in the order of RunSettings. KOVRA
// reads it at start-up, VERIFY to run its forecasts as KOVRA would.
#pragma once

#include "forecast/model/run_settings.h"
#include "forecast/services/files.h"

// Reads the nine numbers of an open settings file, each after its label.
RunSettings read_run_settings(FileTable& files, int settings_file);
