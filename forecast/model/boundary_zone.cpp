#include "forecast/model/boundary_zone.h"

#include <algorithm>

double boundary_zone_rate(int k, int zone_rows, double grid_spacing_m) {
    if (k < 1 || k > zone_rows)
        return 0.0;
    const double crossing_s = grid_spacing_m / BOUNDARY_SIGNAL_SPEED_M_S;
    const double fade = 1.0 - double(k) / double(zone_rows + 1);
    return fade * fade / crossing_s;
}

namespace {

void relax_zone(GridField& new_level, const GridField& target, int columns, int rows, int zone_rows,
                double span_seconds, const BoundaryFlow* flow) {
    const int n = columns;
    const int m = rows;
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            const int k = std::min({i - 1, n - i, j - 1, m - j});
            if (k > zone_rows)
                continue;
            if (flow != nullptr && nearest_boundary_outflow(*flow, i, j, n, m))
                continue;
            const double r = span_seconds * boundary_zone_rate(k, zone_rows, GRID_SPACING_M);
            new_level(i, j) =
                float((double(new_level(i, j)) + r * double(target(i, j))) / (1.0 + r));
        }
    }
}

}  // namespace

void relax_boundary_zone(GridField& new_level, const GridField& target, int columns, int rows,
                         int zone_rows, double span_seconds) {
    relax_zone(new_level, target, columns, rows, zone_rows, span_seconds, nullptr);
}

void relax_boundary_zone_at_inflow(GridField& new_level, const GridField& target, int columns,
                                   int rows, int zone_rows, double span_seconds,
                                   const BoundaryFlow& flow) {
    relax_zone(new_level, target, columns, rows, zone_rows, span_seconds, &flow);
}
