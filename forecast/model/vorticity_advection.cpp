// The forcing is the mean of the three second-order Jacobians of Arakawa (J++, J+x, Jx+) of
// the absolute vorticity a and the geopotential b, which keeps the energy and enstrophy of the
// advection. Each difference and each term is rounded to single precision where it is formed,
// then the mean is scaled by m2 / (4 d2). Rows j grow southward, so b(i, j-1) - b(i, j+1) is
// the northward difference.
//
// Near the edges the forcing is not trusted: once the interior is computed, rows and columns
// are copied outward, four deep on the northern and western sides and five on the southern
// and eastern ones, so every point outside the core i = 5..n-5, j = 5..m-5 repeats its nearest
// core value.
#include "forecast/model/vorticity_advection.h"

float arakawa_jacobian(const GridField& a, const GridField& b, int i, int j) {
    using D = double;
    // J++: the product of the centred differences.
    const float da_x = float(D(a(i + 1, j)) - D(a(i - 1, j)));
    const float db_y = float(D(b(i, j - 1)) - D(b(i, j + 1)));
    const float da_y = float(D(a(i, j - 1)) - D(a(i, j + 1)));
    const float db_x = float(D(b(i + 1, j)) - D(b(i - 1, j)));
    const float j1 = float(D(da_x) * D(db_y) - D(da_y) * D(db_x));

    // J+x: a at the side points times the differences of b through them.
    const float db_east = float(D(b(i + 1, j - 1)) - D(b(i + 1, j + 1)));
    const float db_west = float(D(b(i - 1, j - 1)) - D(b(i - 1, j + 1)));
    const float db_north = float(D(b(i + 1, j - 1)) - D(b(i - 1, j - 1)));
    const float db_south = float(D(b(i + 1, j + 1)) - D(b(i - 1, j + 1)));
    const float j2 = float(D(a(i + 1, j)) * D(db_east) - D(a(i - 1, j)) * D(db_west) -
                           D(a(i, j - 1)) * D(db_north) + D(a(i, j + 1)) * D(db_south));

    // Jx+: b at the side points times the differences of a through them.
    const float da_north = float(D(a(i + 1, j - 1)) - D(a(i - 1, j - 1)));
    const float da_south = float(D(a(i + 1, j + 1)) - D(a(i - 1, j + 1)));
    const float da_east = float(D(a(i + 1, j - 1)) - D(a(i + 1, j + 1)));
    const float da_west = float(D(a(i - 1, j - 1)) - D(a(i - 1, j + 1)));
    const float j3 = float(D(b(i, j - 1)) * D(da_north) - D(b(i, j + 1)) * D(da_south) -
                           D(b(i + 1, j)) * D(da_east) + D(b(i - 1, j)) * D(da_west));

    return float((D(j1) + D(j2) + D(j3)) / 3.0);
}

namespace {

// F = mu^2 J / (4 d^2) at every interior point of the active grid.
void compute_interior_forcing(ModelGrid& grid, int columns, int rows, double grid_spacing_squared) {
    const int n = columns;
    const int m = rows;
    const GridField& a = grid.absolute_vorticity;
    const GridField& b = grid.geopotential[LEVEL_CURRENT];
    GridField& f = grid.vorticity_advection;

    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            f(i, j) = forcing_of_jacobian(arakawa_jacobian(a, b, i, j), grid.map_factor(i, j),
                                          grid_spacing_squared);
        }
    }
}

}  // namespace

void compute_vorticity_advection(ModelGrid& grid, int columns, int rows,
                                 double grid_spacing_squared) {
    compute_interior_forcing(grid, columns, rows, grid_spacing_squared);
    copy_forcing_outward_from_core(grid.vorticity_advection, columns, rows);
}

void compute_vorticity_advection_everywhere(ModelGrid& grid, int columns, int rows,
                                            double grid_spacing_squared) {
    compute_interior_forcing(grid, columns, rows, grid_spacing_squared);
    copy_forcing_to_boundary(grid.vorticity_advection, columns, rows);
}

void copy_forcing_outward_from_core(GridField& f, int columns, int rows) {
    const int n = columns;
    const int m = rows;
    for (int i = 1; i <= n; ++i) {
        for (int j = 4; j >= 1; --j) f(i, j) = f(i, j + 1);
        for (int j = m - 4; j <= m; ++j) f(i, j) = f(i, j - 1);
    }
    for (int j = 1; j <= m; ++j) {
        for (int i = 4; i >= 1; --i) f(i, j) = f(i + 1, j);
        for (int i = n - 4; i <= n; ++i) f(i, j) = f(i - 1, j);
    }
}

void copy_forcing_to_boundary(GridField& f, int columns, int rows) {
    const int n = columns;
    const int m = rows;
    for (int i = 1; i <= n; ++i) {
        f(i, 1) = f(i, 2);
        f(i, m) = f(i, m - 1);
    }
    for (int j = 1; j <= m; ++j) {
        f(1, j) = f(2, j);
        f(n, j) = f(n - 1, j);
    }
}
