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
