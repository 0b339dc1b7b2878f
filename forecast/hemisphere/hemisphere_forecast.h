// The hemispheric forecast: the barotropic vorticity equation on the sphere over the Northern
// Hemisphere, the equator a wall, run from a HemisphereAnalysis and sampled at any points
// (KOVRA's grid points, say) as height changes since the start and absolute vorticity.
//
// The heights of the start come back exactly: a sample gives the change of the heights
// balanced with the forecast's streamfunction since the start, which the caller adds to its own
// analysis at those points, so a run of zero length is the analysis and persistence and
// forecast are scored alike.
#pragma once

#include <vector>

#include "model_grid/grid_projection.h"
#include "model_grid/hemisphere_analysis.h"

struct HemisphereSettings {
    int truncation = 42;                // triangular truncation T
    bool equivalent_barotropic = true;  // the f0^2 / (g H) psi term
};

// The model's whole state: plain data, filled by start_hemisphere_model.
struct HemisphereModel {
    HemisphereSettings settings{};
    double forecast_hour = 0;  // h since the start
};

struct HemisphereSample {
    std::vector<double> height_change_m;       // m, since the start, at each point
    std::vector<double> absolute_vorticity_s;  // s-1, at each point
};

struct HemisphereDiagnostics {
    double forecast_hour = 0;   // h since the start
    double kinetic_energy = 0;  // J m-2 over the hemisphere's area, per unit mass (m2 s-2)
    double enstrophy = 0;       // s-2, mean over the hemisphere
};

// The model started from analysis: the streamfunction from its winds when it has them, else
// from its heights by the linear balance. Throws std::invalid_argument with one line when the
// analysis is not a usable hemisphere (rows, columns or values).
HemisphereModel start_hemisphere_model(const HemisphereAnalysis& analysis,
                                       const HemisphereSettings& settings);

// Steps the model on by hours (a whole number of its time steps; hours > 0).
void advance_hemisphere_model(HemisphereModel& model, double hours);

// The state reached, at each point.
HemisphereSample sample_hemisphere_model(const HemisphereModel& model,
                                         const std::vector<grid_projection::LatLon>& points);

HemisphereDiagnostics hemisphere_diagnostics(const HemisphereModel& model);
