#include "forecast/model/map_fields.h"

void fill_display_vorticity(GridField& display, const GridField& eta, int columns, int rows) {
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            display(i, j) = float(double(eta(i, j)) * double(VORTICITY_DISPLAY_SCALE));
        }
    }
}

void fill_display_heights(GridField& display, const GridField& phi, int columns, int rows) {
    for (int i = 1; i <= columns; ++i) {
        for (int j = 1; j <= rows; ++j) {
            display(i, j) = float(double(phi(i, j)) / double(HEIGHT_DISPLAY_DIVISOR));
        }
    }
}

void save_height_changes(ModelGrid& grid, int k, const GridField& phi) {
    const int n = grid.grid_columns;
    const int m = grid.grid_rows;
    const double g = GRAVITY;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            grid.height_change[k](i, j) =
                float(-double(grid.previous_height(i, j)) + double(phi(i, j)) / g);
            grid.previous_height(i, j) = float(double(phi(i, j)) / g);
        }
    }
    fill_display_heights(grid.display_heights, phi, n, m);
}

MapContinuation fields_and_wait(const ForecastDisplay& display, int map_hour) {
    if (display.show_fields_and_wait)
        return display.show_fields_and_wait(map_hour);
    if (map_hour == 0)
        return MapContinuation::begin_time_steps;
    return map_hour < 36 ? MapContinuation::next_time_step : MapContinuation::height_change_maps;
}
