// A filter of the leapfrog's computational mode, the oscillation between odd and even steps.
//
// After each leapfrog step the middle level is pulled toward the mean of its neighbours in
// time (Robert 1966, Asselin 1972): d = nu * (phi(n-1) - 2 phi(n) + phi(n+1)), phi(n) += d.
// Williams (2009) shares the change between the middle and the new level so that the mean of
// the three is kept, which spares the physical mode's amplitude: phi(n) += alpha d,
// phi(n+1) -= (1 - alpha) d with alpha = 0.53. nu = 0.05 is in the middle of the range used
// in practice (0.01 to 0.1); it damps a pure odd/even oscillation by 20 % a step and changes a
// Rossby wave of a period of a day or more by less than 0.1 % per step of an hour.
#pragma once

#include "forecast/model/grid.h"

constexpr double TIME_FILTER_COEFFICIENT = 0.05;  // nu, of the Robert-Asselin form above
constexpr double WILLIAMS_ALPHA = 0.53;           // share of the change kept at level n

// Filter level 2 (and Williams' variant level 3 too) of the geopotential over the interior,
// after a leapfrog step has written level 3 and before the level shift.
void robert_asselin_filter(ModelGrid& grid, int columns, int rows);
void williams_filter(ModelGrid& grid, int columns, int rows);
