// The same three products as the second-order Jacobian of vorticity_advection.cpp, written for
// a stencil given by a mapping of local offsets (p east, q north) to grid points, so that the
// grid's own stencil and the turned one share one form. Each difference and each term is
// rounded to single precision where it is formed, as there.
#include "forecast/model/fourth_order_jacobian.h"

#include "forecast/model/vorticity_advection.h"

namespace {

// The offsets of the grid turned by 45 degrees: local east is the grid's north-east, local
// north its north-west (rows j grow southward).
struct Turned {
    int i, j;
    int col(int p, int q) const { return i + p - q; }
    int row(int p, int q) const { return j - (p + q); }
};

float turned_arakawa_jacobian(const GridField& ga, const GridField& gb, Turned t) {
    using D = double;
    auto a = [&](int p, int q) { return D(ga(t.col(p, q), t.row(p, q))); };
    auto b = [&](int p, int q) { return D(gb(t.col(p, q), t.row(p, q))); };
    // J++
    const float da_x = float(a(1, 0) - a(-1, 0));
    const float db_y = float(b(0, 1) - b(0, -1));
    const float da_y = float(a(0, 1) - a(0, -1));
    const float db_x = float(b(1, 0) - b(-1, 0));
    const float j1 = float(D(da_x) * D(db_y) - D(da_y) * D(db_x));
    // J+x
    const float db_east = float(b(1, 1) - b(1, -1));
    const float db_west = float(b(-1, 1) - b(-1, -1));
    const float db_north = float(b(1, 1) - b(-1, 1));
    const float db_south = float(b(1, -1) - b(-1, -1));
    const float j2 = float(a(1, 0) * D(db_east) - a(-1, 0) * D(db_west) - a(0, 1) * D(db_north) +
                           a(0, -1) * D(db_south));
    // Jx+
    const float da_north = float(a(1, 1) - a(-1, 1));
    const float da_south = float(a(1, -1) - a(-1, -1));
    const float da_east = float(a(1, 1) - a(1, -1));
    const float da_west = float(a(-1, 1) - a(-1, -1));
    const float j3 = float(b(0, 1) * D(da_north) - b(0, -1) * D(da_south) - b(1, 0) * D(da_east) +
                           b(-1, 0) * D(da_west));
    return float((D(j1) + D(j2) + D(j3)) / 3.0);
}

}  // namespace

float fourth_order_jacobian(const GridField& a, const GridField& b, int i, int j) {
    const float grid = arakawa_jacobian(a, b, i, j);
    const float turned = turned_arakawa_jacobian(a, b, Turned{i, j});
    return float(2.0 * double(grid) - double(turned) / 2.0);
}

void compute_vorticity_advection_fourth_order(ModelGrid& grid, int columns, int rows,
                                              double grid_spacing_squared, ForcingArea area) {
    const int n = columns;
    const int m = rows;
    const GridField& a = grid.absolute_vorticity;
    const GridField& b = grid.geopotential[LEVEL_CURRENT];
    GridField& f = grid.vorticity_advection;

    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            const bool wide_fits = i >= 3 && i <= n - 2 && j >= 3 && j <= m - 2;
            const float jacobian =
                wide_fits ? fourth_order_jacobian(a, b, i, j) : arakawa_jacobian(a, b, i, j);
            f(i, j) = forcing_of_jacobian(jacobian, grid.map_factor(i, j), grid_spacing_squared);
        }
    }
    if (area == ForcingArea::core_copied) {
        copy_forcing_outward_from_core(f, n, m);
    } else {
        copy_forcing_to_boundary(f, n, m);
    }
}
