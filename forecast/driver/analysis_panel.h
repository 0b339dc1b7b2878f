// The analysis map's background and texts, drawn on the first pass of the time loop.
#pragma once

#include "forecast/driver/kovra_run.h"

// display_heights from the initial geopotential (level 1, in decametres), the background of
// the top-left quadrant or the full-size map, the date title, and on the full-size map of
// screen 12 the run-parameter block.
void show_analysis_panel(KovraRun& run);

// The analysis date as titles show it: day text, month name, time text.
std::string analysis_date_text(const DriverState& driver);
