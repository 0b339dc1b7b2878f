// Sub-steps of the time step by the advective Courant number.
//
// The leapfrog moves a wave at arcsin(C k) / (C k) of the speed the space differences give it,
// C the Courant number and k the wave number the differences see (times d); it is stable while
// C k stays below 1. The second-order Jacobian's k is at most 1, the fourth-order one's 1.47
// (a wave of about 3.2 grid lengths), so with it the leapfrog is stable only below C = 0.68,
// and a 60 m/s jet at the one-hour step (C = 0.85) is beyond it. At C = 0.5 a wave of 4 grid
// lengths (k = 1.33 with the fourth-order Jacobian) moves 9 % too fast, one of 8 grid lengths
// 2 %, and C k stays below 0.74 for every wave. The number of sub-steps is the least that
// brings the Courant number of the initial field's strongest geostrophic wind to 0.5 or below:
//   C = V * m * dt / d,  V = (m / f) |grad phi|,
// with the map factor m (the grid length on the earth is d / m) and the local Coriolis
// parameter f, from centred differences at the interior points. A 12-hour save still falls on
// a whole number of sub-steps (the step divides 12 hours, so does any part of it).
#pragma once

#include "forecast/model/grid.h"

constexpr double SUB_STEP_COURANT_LIMIT = 0.5;  // the Courant number a sub-step keeps to
// A bound on the cost: with the one-hour step 8 sub-steps cover winds to 280 m/s, far beyond
// any at 500 hPa.
constexpr int MAX_SUB_STEPS = 8;

// m/s, the strongest geostrophic wind of phi over the interior, each point's speed times its
// map factor (the grid lengths it crosses per second times d).
double largest_grid_wind(const GridField& phi, const GridField& map_factor,
                         const GridField& coriolis, int columns, int rows, double grid_spacing_m);

// The sub-steps (1..MAX_SUB_STEPS) of a step of time_step_seconds for the initial geopotential
// (level 1) of grid.
int courant_sub_steps(const ModelGrid& grid, double time_step_seconds);
