#include "forecast/model/time_filter.h"

void apply_time_filter(ModelGrid& grid, int columns, int rows, TimeFilter filter) {
    if (filter == TimeFilter::off)
        return;
    const double alpha = filter == TimeFilter::williams ? WILLIAMS_ALPHA : 1.0;
    GridField& older = grid.geopotential[LEVEL_PREVIOUS];
    GridField& middle = grid.geopotential[LEVEL_CURRENT];
    GridField& newer = grid.geopotential[LEVEL_NEXT];
    for (int j = 2; j <= rows - 1; ++j) {
        for (int i = 2; i <= columns - 1; ++i) {
            const float d =
                float(TIME_FILTER_COEFFICIENT *
                      ((double(older(i, j)) - 2.0 * double(middle(i, j))) + double(newer(i, j))));
            middle(i, j) = float(double(middle(i, j)) + alpha * double(d));
            if (filter == TimeFilter::williams)
                newer(i, j) = float(double(newer(i, j)) - (1.0 - alpha) * double(d));
        }
    }
}
