// The sample input of KOVRA made from an analysis: heights by bilinear interpolation in grid-6
// coordinates, Coriolis parameter and map factor from the projection at each model point's
// latitude, and the blocks without data marked missing (-99): no analysis 12 hours earlier
// gives no height change, and no balance approximation was made. The file itself is written
// by the objective analysis's writer (forecast_input_writer.h), the one writer of the format.
#pragma once

#include "eta_analysis.h"
#include "forecast_input_writer.h"

ModelInput sample_from_eta(const EtaAnalysis& eta);
