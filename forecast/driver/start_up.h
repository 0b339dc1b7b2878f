// Start-up: the hand-over file, the run settings and the settings screen.
#pragma once

#include "forecast/driver/kovra_run.h"

// Reads the hand-over file "file2" and the nine settings of "KOVRA.d", checks the settings,
// rewrites the hand-over file as "FILE2" with the flag 0 (whole or not at all),
// and shows the settings on the text screen (after the key notice on screen mode 2).
// A missing file, a short file or a refused setting is a ServiceError; none of them touches
// the hand-over file.
void start_up(KovraRun& run);
