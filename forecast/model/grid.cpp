#include "forecast/model/grid.h"

std::optional<std::string> check_grid_size(int columns, int rows) {
    if (columns >= MIN_GRID_COLUMNS && columns <= MAX_GRID_COLUMNS && rows >= MIN_GRID_ROWS &&
        rows <= MAX_GRID_ROWS) {
        return std::nullopt;
    }
    return "grid size " + std::to_string(columns) + " x " + std::to_string(rows) +
           ": the model grid holds " + std::to_string(MIN_GRID_COLUMNS) + " to " +
           std::to_string(MAX_GRID_COLUMNS) + " columns and " + std::to_string(MIN_GRID_ROWS) +
           " to " + std::to_string(MAX_GRID_ROWS) + " rows";
}
