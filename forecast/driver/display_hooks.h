// The record of display functions the time loop calls: the progress texts of each step
// (smoothing, the solver's sweep count, the hour), the maps, and the two orderly stops.
#pragma once

#include "forecast/driver/kovra_run.h"
#include "forecast/model/time_loop.h"

// The functions draw on run.pc and keep the run log of an export; run must outlive the record.
ForecastDisplay make_forecast_display(KovraRun& run);

// The common display step that every analysis and forecast map ends with: height and
// vorticity contours, the vorticity extremum marks, the fields exported when asked, then the
// forecaster's key or menu. map_hour is 0 for the analysis, else 12, 24 or 36.
MapContinuation show_fields_and_wait(KovraRun& run, int map_hour);

// The progress texts, also used on their own by tests.
void show_smoothing_text(KovraRun& run, bool shown);
void show_sweep_count_text(KovraRun& run, int sweep_count);
void show_hour_text(KovraRun& run, float forecast_hour);
