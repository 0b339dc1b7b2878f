// A relaxation zone next to the fixed boundary.
//
// The boundary of the model keeps its initial heights, so what the flow carries toward it has
// nowhere to go: it reflects and, with the forcing computed up to the edge, can grow. In a zone
// of N rows next to the boundary the new heights are relaxed toward the fixed boundary state
// (the initial heights), strongest next to the boundary and fading inward, so that signals
// arriving at the edge are absorbed before they come back.
//
// The time scale: the relaxation next to the boundary must act within the time a signal takes
// to cross one grid length, d / c, with c = 30 m/s the speed of the fastest signals of the
// model, the 500 hPa jet's advection and the long Rossby waves (their westward group speed
// reaches beta / lambda, about 19 m/s); d / c is 2.4 hours on the 254 km grid. The rate falls
// off inward as (1 - k / (N + 1))^2 for the k-th row of the zone (Davies' quadratic profile),
// so the zone's inner edge joins the free interior smoothly. The relaxation is taken
// implicitly, new = (new + r * target) / (1 + r) with r = span * rate, stable for any step.
#pragma once

#include "forecast/model/grid.h"
#include "forecast/model/outflow_boundary.h"

constexpr double BOUNDARY_SIGNAL_SPEED_M_S = 30.0;  // m/s, the fastest signals of the model

// The relaxation rate (s-1) of a point k rows in from the boundary (k = 1 next to it) in a
// zone of zone_rows rows; 0 outside the zone.
double boundary_zone_rate(int k, int zone_rows, double grid_spacing_m);

// Relaxes new_level toward target over span_seconds in the zone_rows rows next to the
// boundary of the active grid (the boundary itself is left as it is).
void relax_boundary_zone(GridField& new_level, const GridField& target, int columns, int rows,
                         int zone_rows, double span_seconds);

// The same, but only where the nearest boundary point is an inflow point of flow: where the
// flow leaves, the open boundary follows the interior and nothing is pulled back.
void relax_boundary_zone_at_inflow(GridField& new_level, const GridField& target, int columns,
                                   int rows, int zone_rows, double span_seconds,
                                   const BoundaryFlow& flow);
