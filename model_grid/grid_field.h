// One field of the model grid: single-precision values indexed (i, j), column i = 1..25 from
// west to east, row j = 1..20 from north to south. Index 0 of each is spare, as in every grid
// array of the program, so the arrays are 26 x 21.
#pragma once

#include <array>

constexpr int MAX_GRID_COLUMNS = 25;
constexpr int MAX_GRID_ROWS = 20;

struct GridField {
    std::array<std::array<float, MAX_GRID_ROWS + 1>, MAX_GRID_COLUMNS + 1> values{};

    float& operator()(int i, int j) { return values[i][j]; }
    float operator()(int i, int j) const { return values[i][j]; }
};
