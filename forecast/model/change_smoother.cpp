// The change is put in place of level 2, smoothed there by the chosen smoother (which uses
// the grid's own work grids), and the start added back.
#include "forecast/model/change_smoother.h"

void smooth_change_from_start(ModelGrid& grid, const GridField& start, int columns, int rows,
                              float s, LevelSmoother smooth) {
    GridField& phi = grid.geopotential[LEVEL_CURRENT];
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i)
            phi(i, j) = float(double(phi(i, j)) - double(start(i, j)));
    }
    smooth(grid, columns, rows, s);
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i)
            phi(i, j) = float(double(start(i, j)) + double(phi(i, j)));
    }
}
