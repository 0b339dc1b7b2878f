#include "forecast/model/outflow_boundary.h"

#include <algorithm>

void mark_outflow(const GridField& phi, int columns, int rows, BoundaryFlow& flow) {
    const int n = columns;
    const int m = rows;
    flow = BoundaryFlow{};
    for (int j = 2; j <= m - 1; ++j) {
        // Westerly (u > 0) where the heights rise to the south.
        const double west_u = double(phi(1, j + 1)) - double(phi(1, j - 1));
        const double east_u = double(phi(n, j + 1)) - double(phi(n, j - 1));
        flow.outflow[1][j] = west_u < 0.0;
        flow.outflow[n][j] = east_u > 0.0;
    }
    for (int i = 2; i <= n - 1; ++i) {
        // Southerly (v > 0, toward the north) where the heights rise to the east.
        const double north_v = double(phi(i + 1, 1)) - double(phi(i - 1, 1));
        const double south_v = double(phi(i + 1, m)) - double(phi(i - 1, m));
        flow.outflow[i][1] = north_v > 0.0;
        flow.outflow[i][m] = south_v < 0.0;
    }
}

namespace {

// One boundary point (bi, bj) with its neighbours one (i1, j1) and two (i2, j2) points in.
struct RadiationLevels {
    const GridField& older;     // n - 2
    const GridField& previous;  // n - 1
    const GridField& current;   // n
    double dt;                  // s
};

float radiated_tendency(const RadiationLevels& l, int bi, int bj, int i1, int j1, int i2, int j2,
                        bool& outflow) {
    const double now = l.current(i1, j1);
    const double before = l.older(i1, j1);
    const double across = now + before - 2.0 * double(l.previous(i2, j2));
    const double r = across == 0.0 ? 0.0 : std::clamp(-(now - before) / across, 0.0, 1.0);
    outflow = r > 0.0;
    // (phi_b(n+1) - phi_b(n-1)) / (2 dt) with phi_b(n+1) by the condition at the boundary.
    return float((r * (now - double(l.previous(bi, bj)))) / ((1.0 + r) * l.dt));
}

}  // namespace

void radiate_boundary(const GridField& level_n_minus_2, const GridField& level_n_minus_1,
                      const GridField& level_n, int columns, int rows, double dt_seconds,
                      GridField& chi, BoundaryFlow& flow) {
    const int n = columns;
    const int m = rows;
    const RadiationLevels l{level_n_minus_2, level_n_minus_1, level_n, dt_seconds};
    flow = BoundaryFlow{};
    for (int j = 2; j <= m - 1; ++j) {
        chi(1, j) = radiated_tendency(l, 1, j, 2, j, 3, j, flow.outflow[1][j]);
        chi(n, j) = radiated_tendency(l, n, j, n - 1, j, n - 2, j, flow.outflow[n][j]);
    }
    for (int i = 2; i <= n - 1; ++i) {
        chi(i, 1) = radiated_tendency(l, i, 1, i, 2, i, 3, flow.outflow[i][1]);
        chi(i, m) = radiated_tendency(l, i, m, i, m - 1, i, m - 2, flow.outflow[i][m]);
    }
    // A corner between two boundary points takes the mean of their tendencies.
    auto corner = [&chi](int i, int j, int ia, int ja, int ib, int jb) {
        chi(i, j) = float((double(chi(ia, ja)) + double(chi(ib, jb))) / 2.0);
    };
    corner(1, 1, 2, 1, 1, 2);
    corner(n, 1, n - 1, 1, n, 2);
    corner(1, m, 2, m, 1, m - 1);
    corner(n, m, n - 1, m, n, m - 1);
}

bool nearest_boundary_outflow(const BoundaryFlow& flow, int i, int j, int columns, int rows) {
    const int n = columns;
    const int m = rows;
    const int west = i - 1;
    const int east = n - i;
    const int north = j - 1;
    const int south = m - j;
    const int nearest = std::min({west, east, north, south});
    if (nearest == west)
        return flow.outflow[1][j];
    if (nearest == east)
        return flow.outflow[n][j];
    if (nearest == north)
        return flow.outflow[i][1];
    return flow.outflow[i][m];
}
