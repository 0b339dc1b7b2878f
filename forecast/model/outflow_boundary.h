// The boundary where the flow leaves the grid.
//
// A fixed boundary is right where the flow comes in: it carries what enters, here the initial
// state. Where the flow goes out it is wrong: the heights there must follow the interior, or
// what the flow carries to the edge reflects back into the grid.
//
// Two ways of telling inflow from outflow:
//  - by the geostrophic wind of the heights: the normal component u = (m / f) d(phi)/d(south)
//    or v = (m / f) d(phi)/d(east), by centred differences along the boundary (only the sign
//    is needed, m and f being positive);
//  - by the radiation condition of Orlanski (1976): the heights near the boundary are taken as
//    a pattern moving toward it, d(phi)/dt + c d(phi)/dn = 0, and its speed c is measured at
//    the point next to the boundary from the last three time levels, with the same leapfrog
//    differences: r = c dt / d = -(phi1(n) - phi1(n-2)) / (phi1(n) + phi1(n-2) - 2 phi2(n-1)),
//    phi1 and phi2 one and two points in. r is kept between 0 (the pattern stands or comes in:
//    the boundary stays fixed) and 1 (the fastest a pattern can cross a grid length in a
//    step). The boundary's new height by the same condition at the boundary,
//    phi_b(n+1) = ((1 - r) phi_b(n-1) + 2 r phi1(n)) / (1 + r), is given to the tendency
//    solver as the boundary's tendency (phi_b(n+1) - phi_b(n-1)) / (2 dt), so the interior's
//    tendency meets it in the same solution.
//
// The boundary's streamfunction cannot simply follow its interior neighbour's tendency (zero
// normal gradient): then the Helmholtz equation near an open edge is held only by its small
// coefficient, the tendency there grows as the forcing over that coefficient, and the runs
// blow up within hours.
#pragma once

#include <array>

#include "model_grid/grid_field.h"

struct BoundaryFlow {
    // true at boundary points where the flow leaves the grid
    std::array<std::array<bool, MAX_GRID_ROWS + 1>, MAX_GRID_COLUMNS + 1> outflow{};
};

// Marks the boundary points where the geostrophic wind of the heights phi leaves the grid.
void mark_outflow(const GridField& phi, int columns, int rows, BoundaryFlow& flow);

// Sets the boundary tendency (m2 s-3) of chi by Orlanski's radiation condition from the levels
// n - 2, n - 1 and n of the heights (m2 s-2) and the step dt (s); marks as outflow the points
// where the pattern leaves the grid (r > 0). Elsewhere, and at the corners unless one of their
// two boundary neighbours moves (then the mean of the two), the tendency is 0.
void radiate_boundary(const GridField& level_n_minus_2, const GridField& level_n_minus_1,
                      const GridField& level_n, int columns, int rows, double dt_seconds,
                      GridField& chi, BoundaryFlow& flow);

// Whether the boundary point nearest to interior point (i, j) (straight out to the nearest
// edge; the first of west, east, north, south when two are as near) is an outflow point.
bool nearest_boundary_outflow(const BoundaryFlow& flow, int i, int j, int columns, int rows);
