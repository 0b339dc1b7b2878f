// The four maps of 12-hour height change that close a run, and the end of the run.
#pragma once

#include "forecast/driver/kovra_run.h"

// The initial change of the input file and the forecast changes 00-12, 12-24 and 24-36 h,
// contoured from -240 to 250 m; the forecaster's keys or menu; then the program ends
// (end_program, so this does not return).
[[noreturn]] void show_height_change_maps(KovraRun& run);
