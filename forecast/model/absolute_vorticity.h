// Absolute vorticity of the current geopotential: the map-scaled five-point Laplacian over the
// mean Coriolis parameter, plus VORTICITY_OFFSET; the boundary copies its inward neighbours.
#pragma once

#include "forecast/model/grid.h"

// Writes into result the absolute vorticity of geopotential over the active grid.
void absolute_vorticity_of(const GridField& geopotential, const GridField& map_factor, int columns,
                           int rows, double grid_spacing_squared, float mean_coriolis,
                           GridField& result);

// What the modern scheme may change of the absolute vorticity: the planetary vorticity of each
// point (beta, else the constant 1e-4 s-1), and the relative vorticity over each point's own
// Coriolis parameter instead of the grid's mean one (local_f). The geostrophic wind is
// (1 / f) k x grad(phi) with the f of the place, so its vorticity is Laplacian(phi) / f to
// within the small term of the gradient of f; the tendency equation keeps its form, the f of
// the place cancelling between the vorticity's change and its advection. Where the input holds
// no Coriolis parameter above 0 the mean is taken.
// flux_form: div((1 / f) grad(phi)) in full (flux_form.h), the f of the place included.
// relative_weight: the relative vorticity (in whichever form) times this before the planetary
// vorticity is added, for a forcing whose relative part is carried faster or slower than its
// planetary part (equivalent_barotropic.h); 1 leaves every bit as without it.
struct VorticityTerms {
    bool beta = false;
    bool local_f = false;
    bool flux_form = false;
    float relative_weight = 1.0f;
};
// unweighted, when given, receives the absolute vorticity with the relative part at weight 1
// (the one shown), from the same relative vorticity.
void scheme_absolute_vorticity_of(const GridField& geopotential, const GridField& map_factor,
                                  const GridField& coriolis, int columns, int rows,
                                  double grid_spacing_squared, float mean_coriolis,
                                  VorticityTerms terms, GridField& result,
                                  GridField* unweighted = nullptr);
