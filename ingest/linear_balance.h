// Heights in balance with a wind: the linear balance equation
//     lap(PHI) = div(f grad psi),
// psi the stream function of the wind's rotational part, on the model grid of a conformal
// projection (map factor m, spacing d on the map; physical lengths are map lengths / m).
//
// 1. Relative vorticity at the interior points, centred differences:
//        zeta = m^2 [ d/dX (V / m) - d/dY (U / m) ],
//    U, V the wind components along the grid's X (column, eastward) and Y (northward, against
//    the row) axes, m/s.
// 2. psi on the grid's edge: along the edge, d psi / ds = -(outward normal wind), integrated
//    by the trapezoidal rule over physical lengths d / m; the loop's misclosure (the net
//    outflow of the wind's divergent part) is taken out evenly along the edge.
// 3. lap psi = zeta inside: the five-point sum of psi = zeta d^2 / m^2.
// 4. div(f grad psi) in flux form, f at the midpoints of the links:
//        m^2 / d^2 [ f(i+1/2)(psi(i+1) - psi(i)) - f(i-1/2)(psi(i) - psi(i-1)) + (j alike) ],
//    and lap PHI = m^2 / d^2 (five-point sum of PHI), so the five-point sum of PHI equals the
//    bracket: the map factor drops out of this step.
// 5. PHI on the edge from the analysed heights; the interior solved by over-relaxation.
// Heights are PHI / standard gravity.
#pragma once

#include <vector>

struct BalanceGrid {
    int columns = 0, rows = 0;       // row 0 is the northern edge
    double spacing_m = 0;            // d, m on the map
    std::vector<double> map_factor;  // m, per point
    std::vector<double> coriolis;    // f, s^-1, per point
};

// wind_x, wind_y: m/s along X and Y; edge_heights: m, only the edge points are used.
// Returns heights in m at every point (the edge's own values on the edge).
std::vector<double> balanced_heights(const BalanceGrid& grid, const std::vector<double>& wind_x,
                                     const std::vector<double>& wind_y,
                                     const std::vector<double>& edge_heights);

// The stream function of steps 1 to 3, m^2/s (exposed for tests).
std::vector<double> stream_function(const BalanceGrid& grid, const std::vector<double>& wind_x,
                                    const std::vector<double>& wind_y);

// Solves the five-point sum of u = rhs inside, u fixed on the edge (over-relaxation).
void solve_poisson(std::vector<double>& u, const std::vector<double>& rhs, int columns, int rows);
