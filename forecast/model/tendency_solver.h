// The geopotential tendency from the forcing: over-relaxation on the Helmholtz equation
//   (m2 / d2) (chi(i+1,j) + chi(i-1,j) + chi(i,j+1) + chi(i,j-1) - 4 chi) - lambda chi = F
// with chi = 0 on the boundary, warm-started from the tendency already in the field.
#pragma once

#include <functional>

#include "forecast/model/grid.h"
#include "forecast/model/time_loop.h"

// Relaxes grid.geopotential_tendency until a sweep's largest residual is within
// allowed_error_growth * TOLERANCE_FACTOR. Calls display.show_sweep_count after every sweep;
// after sweep FAILING_SWEEP calls display.stop_solver_failed and returns solver_failed.
ModelStatus solve_tendency(ModelGrid& grid, int columns, int rows, float allowed_error_growth,
                           double grid_spacing_squared, const ForecastDisplay& display);

// The same with a Helmholtz coefficient of each point (m-2) in place of HELMHOLTZ_COEFFICIENT;
// nullptr takes the constant. With boundary_given the boundary values already in
// grid.geopotential_tendency are the boundary condition, instead of 0. With flux_form the
// equation is the flux form of flux_form.h (each difference to a neighbour weighted by
// 2 f / (f + f(neighbour)), from grid.coriolis), else the plain one above.
ModelStatus solve_tendency(ModelGrid& grid, int columns, int rows, float allowed_error_growth,
                           double grid_spacing_squared, const ForecastDisplay& display,
                           const GridField* helmholtz, bool boundary_given = false,
                           bool flux_form = false);

// The Helmholtz coefficient f^2 / (g H) of each point with the equivalent depth H of the
// model's own coefficient taken at the grid's mean Coriolis parameter:
// HELMHOLTZ_COEFFICIENT * (f / mean f)^2. Points without a Coriolis parameter above 0 keep the
// constant.
void local_helmholtz_coefficients(const GridField& coriolis, int columns, int rows,
                                  float mean_coriolis, GridField& result);
