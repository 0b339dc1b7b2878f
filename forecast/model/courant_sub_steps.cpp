#include "forecast/model/courant_sub_steps.h"

#include <algorithm>
#include <cmath>

double largest_grid_wind(const GridField& phi, const GridField& map_factor,
                         const GridField& coriolis, int columns, int rows, double grid_spacing_m) {
    double largest = 0.0;
    for (int j = 2; j <= rows - 1; ++j) {
        for (int i = 2; i <= columns - 1; ++i) {
            const double f = coriolis(i, j);
            const double mu = map_factor(i, j);
            if (!(f > 0.0) || !std::isfinite(mu))
                continue;  // no geostrophic wind to take there
            const double dx =
                (double(phi(i + 1, j)) - double(phi(i - 1, j))) / (2.0 * grid_spacing_m);
            const double dy =
                (double(phi(i, j - 1)) - double(phi(i, j + 1))) / (2.0 * grid_spacing_m);
            const double speed = (mu / f) * std::sqrt(dx * dx + dy * dy) * mu;
            if (std::isfinite(speed))
                largest = std::max(largest, speed);
        }
    }
    return largest;
}

int courant_sub_steps(const ModelGrid& grid, double time_step_seconds) {
    const double wind =
        largest_grid_wind(grid.geopotential[LEVEL_PREVIOUS], grid.map_factor, grid.coriolis,
                          grid.grid_columns, grid.grid_rows, GRID_SPACING_M);
    const double courant = wind * time_step_seconds / GRID_SPACING_M;
    const double needed = std::ceil(courant / SUB_STEP_COURANT_LIMIT);
    return int(std::clamp(needed, 1.0, double(MAX_SUB_STEPS)));
}
