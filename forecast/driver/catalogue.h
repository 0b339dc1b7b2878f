// The catalogue of model input files and the choice of the run's input file.
#pragma once

#include "forecast/driver/kovra_run.h"

constexpr const char* CATALOGUE_HEADER =
    "[---------------  FILES AVAILABLE FOR BAROTROPIC MODEL INPUT  --------------] ";
constexpr const char* CATALOGUE_FOOTER =
    "[---------------------------------------------------------------------------] ";
constexpr int CATALOGUE_TOP_ROW = 13;
constexpr int CATALOGUE_BOTTOM_ROW = 24;

// Lists the "*.50R" files of the current folder in rows 13 to 24 under the settings, offers
// the handed-over name, asks for a name unless the hand-over asked for an automatic start,
// and cuts the analysis date out of the chosen name.
void choose_input_file(KovraRun& run);
