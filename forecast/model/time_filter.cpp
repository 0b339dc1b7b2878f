#include "forecast/model/time_filter.h"

namespace {

// The filter's change d of the middle level, alpha of it kept there and the rest taken from
// the new level when williams.
template <bool williams>
void filter_levels(ModelGrid& grid, int columns, int rows) {
    const double alpha = williams ? WILLIAMS_ALPHA : 1.0;
    GridField& older = grid.geopotential[LEVEL_PREVIOUS];
    GridField& middle = grid.geopotential[LEVEL_CURRENT];
    GridField& newer = grid.geopotential[LEVEL_NEXT];
    for (int j = 2; j <= rows - 1; ++j) {
        for (int i = 2; i <= columns - 1; ++i) {
            const float d =
                float(TIME_FILTER_COEFFICIENT *
                      ((double(older(i, j)) - 2.0 * double(middle(i, j))) + double(newer(i, j))));
            middle(i, j) = float(double(middle(i, j)) + alpha * double(d));
            if (williams)
                newer(i, j) = float(double(newer(i, j)) - (1.0 - alpha) * double(d));
        }
    }
}

}  // namespace

void robert_asselin_filter(ModelGrid& grid, int columns, int rows) {
    filter_levels<false>(grid, columns, rows);
}

void williams_filter(ModelGrid& grid, int columns, int rows) {
    filter_levels<true>(grid, columns, rows);
}
