// Filling the grid points a source does not cover: the harmonic extension of the covered
// ones. The filled values solve Laplace's equation (five-point form) with the covered points
// held fixed and no flow across the grid's outer edge (an edge point averages the neighbours
// it has), by successive over-relaxation to convergence. A smooth field so extended has no
// new extremum, and its gradient dies away from the covered region.
#pragma once

#include <vector>

// field: columns x rows, row by row; NaN marks a point to fill. Returns how many points it
// filled; a field with no covered point is left as it is (0 filled, the caller refuses it).
int harmonic_extension(std::vector<double>& field, int columns, int rows);
