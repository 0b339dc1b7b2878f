// The ANALYZE program as a function, so tests can run it whole: the command line, the
// console text and the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "analysis/barnes_analysis.h"

// The background of the analysis on the model grid: the stations' zonal mean (zonal_background.h)
// at every grid point's latitude, in the band the parameters give.
Background model_grid_background(const std::vector<Observation>& observations,
                                 const std::vector<double>& station_latitudes,
                                 const AnalysisParameters& parameters);

// args excludes the program name. Returns the exit status.
int run_analyze(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
