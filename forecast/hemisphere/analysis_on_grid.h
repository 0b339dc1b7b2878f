// The hemispheric analysis checked and brought onto the model's Gaussian rows.
//
// Any regular or Gaussian grid of the Northern Hemisphere does: the rows must reach the pole
// and the equator (neither further than the grid's widest row spacing from its end row), the
// columns must start at 0 and go evenly round the circle. Values are interpolated bilinearly
// in latitude and longitude; a model row beyond the analysis's first or last row takes that
// row's values.
#pragma once

#include <vector>

#include "forecast/hemisphere/gaussian_grid.h"
#include "model_grid/hemisphere_analysis.h"

// Throws std::invalid_argument with one line when analysis is not a usable hemisphere.
void check_hemisphere_analysis(const HemisphereAnalysis& analysis);

// field (one of analysis's, rows x columns) on grid's northern rows (rows x grid.longitudes).
std::vector<double> field_on_gaussian_rows(const HemisphereAnalysis& analysis,
                                           const std::vector<double>& field,
                                           const GaussianGrid& grid);
