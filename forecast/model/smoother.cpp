// The smoother copies level 2 into its source grid, writes every point of its result grid
// from the source alone (nine points inside, three along the boundary, two neighbours and the
// point itself at the corners), and copies the result back. The weights are formed once per
// call; every sum runs left to right in double and is rounded once, where it is stored.
#include "forecast/model/smoother.h"

SmootherWeights smoother_weights(float s) {
    const double sd = s;
    SmootherWeights w;
    w.edge = float((1.0 - sd) / 2.0);
    w.side = float(((1.0 - sd) * sd) / 2.0);
    w.corner = float((sd * sd) / 4.0);
    w.centre = float((1.0 - 4.0 * double(w.side)) - 4.0 * double(w.corner));
    return w;
}

namespace {

// (p + q) * a + r * s for a boundary point between neighbours p and q.
float boundary_value(float p, float q, float r, double a, double s) {
    return float((double(p) + double(q)) * a + double(r) * s);
}

}  // namespace

void smooth_geopotential(ModelGrid& grid, int columns, int rows, float s) {
    const int n = columns;
    const int m = rows;
    const SmootherWeights weights = smoother_weights(s);
    const double a = weights.edge;
    const double b = weights.side;
    const double c = weights.corner;
    const double w = weights.centre;
    const double sd = s;
    GridField& phi = grid.geopotential[LEVEL_CURRENT];
    GridField& src = grid.smooth_source;
    GridField& res = grid.smooth_result;

    for (int j = 1; j <= m; ++j) {
        for (int i = 1; i <= n; ++i) src(i, j) = phi(i, j);
    }
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            const double sides = double(src(i + 1, j)) + double(src(i, j + 1)) +
                                 double(src(i - 1, j)) + double(src(i, j - 1));
            const double corners = double(src(i + 1, j + 1)) + double(src(i + 1, j - 1)) +
                                   double(src(i - 1, j + 1)) + double(src(i - 1, j - 1));
            res(i, j) = float(sides * b + corners * c + double(src(i, j)) * w);
        }
    }
    for (int j = 2; j <= m - 1; ++j) {
        res(1, j) = boundary_value(src(1, j + 1), src(1, j - 1), src(1, j), a, sd);
        res(n, j) = boundary_value(src(n, j + 1), src(n, j - 1), src(n, j), a, sd);
    }
    for (int i = 2; i <= n - 1; ++i) {
        res(i, 1) = boundary_value(src(i + 1, 1), src(i - 1, 1), src(i, 1), a, sd);
        res(i, m) = boundary_value(src(i + 1, m), src(i - 1, m), src(i, m), a, sd);
    }
    res(1, 1) = boundary_value(src(1, 2), src(2, 1), src(1, 1), a, sd);
    res(n, 1) = boundary_value(src(n - 1, 1), src(n, 2), src(n, 1), a, sd);
    res(1, m) = boundary_value(src(1, m - 1), src(2, m), src(1, m), a, sd);
    res(n, m) = boundary_value(src(n - 1, m), src(n, m - 1), src(n, m), a, sd);

    for (int j = 1; j <= m; ++j) {
        for (int i = 1; i <= n; ++i) phi(i, j) = res(i, j);
    }
}

namespace {

// The corner (ci, cj) from its neighbours (ni, cj) and (ci, nj) along the two edges and the
// diagonal point (ni, nj).
float linear_corner(const GridField& src, int ci, int cj, int ni, int nj, double a, double s) {
    const double neighbours =
        double(src(ci, nj)) + double(src(ni, cj)) - double(src(ni, nj)) + double(src(ci, cj));
    return float(neighbours * a + double(src(ci, cj)) * s);
}

}  // namespace

void smooth_geopotential_linear_corners(ModelGrid& grid, int columns, int rows, float s) {
    const int n = columns;
    const int m = rows;
    smooth_geopotential(grid, n, m, s);
    // The source grid still holds the field before this smoothing.
    const SmootherWeights weights = smoother_weights(s);
    const double a = weights.edge;
    const double sd = s;
    const GridField& src = grid.smooth_source;
    GridField& phi = grid.geopotential[LEVEL_CURRENT];
    phi(1, 1) = linear_corner(src, 1, 1, 2, 2, a, sd);
    phi(n, 1) = linear_corner(src, n, 1, n - 1, 2, a, sd);
    phi(1, m) = linear_corner(src, 1, m, 2, m - 1, a, sd);
    phi(n, m) = linear_corner(src, n, m, n - 1, m - 1, a, sd);
    grid.smooth_result(1, 1) = phi(1, 1);
    grid.smooth_result(n, 1) = phi(n, 1);
    grid.smooth_result(1, m) = phi(1, m);
    grid.smooth_result(n, m) = phi(n, m);
}

void smooth_interior(ModelGrid& grid, int n, int m, float s) {
    smooth_geopotential(grid, n, m, s);
    GridField& phi = grid.geopotential[LEVEL_CURRENT];
    const GridField& src = grid.smooth_source;
    for (int i = 1; i <= n; ++i) {
        phi(i, 1) = src(i, 1);
        phi(i, m) = src(i, m);
    }
    for (int j = 1; j <= m; ++j) {
        phi(1, j) = src(1, j);
        phi(n, j) = src(n, j);
    }
}

void smooth_and_desmooth_interior(ModelGrid& grid, int columns, int rows, float s) {
    smooth_interior(grid, columns, rows, s);
    smooth_interior(grid, columns, rows, float(-double(s)));
}
