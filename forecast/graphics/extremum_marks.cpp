// Strict local minima and maxima over the interior of the grid. A point is a minimum when
// all eight neighbours are greater and a maximum when all eight are smaller; an equal
// neighbour rules both out, so a plateau is never marked. The outermost rows and columns
// serve only as neighbours.
#include "forecast/graphics/extremum_marks.h"

#include "forecast/graphics/whole_numbers.h"

namespace {

void draw_mark(VirtualPc& pc, const StrokeFonts& fonts, const char* mark, float grid_x,
               float grid_y, float value, float map_layout, float screen_mode) {
    int16_t x = rounded_pen(grid_x);
    const int16_t y0 = rounded_pen(grid_y);
    int16_t y = static_cast<int16_t>(y0 - 12);
    draw_text_label(pc, fonts, x, y, mark, map_layout);
    y = static_cast<int16_t>(y0 - 12);  // the number starts from a fresh y; x follows the letter
    draw_number_label(pc, fonts, x, y, 2, 15, whole_part(value), map_layout, screen_mode);
}

}  // namespace

void mark_extrema(VirtualPc& pc, const StrokeFonts& fonts, const MapGeometry& geometry,
                  const GridField& field, int last_column, int last_row, float map_layout,
                  float screen_mode) {
    if (last_column > MAX_GRID_COLUMNS || last_row > MAX_GRID_ROWS)
        return;
    // The eight neighbours, from the south-west corner round; the tests stop at the first
    // neighbour that rules a mark out.
    constexpr int NEIGHBOURS[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                      {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    auto all_neighbours = [&](int i, int j, auto holds) {
        for (const auto& [di, dj] : NEIGHBOURS)
            if (!holds(field(i + di, j + dj)))
                return false;
        return true;
    };
    for (int j = 2; j <= last_row - 1; ++j) {
        for (int i = 2; i <= last_column - 1; ++i) {
            const float v = field(i, j);
            if (all_neighbours(i, j, [v](float n) { return n > v; }))
                draw_mark(pc, fonts, " N", geometry.grid_x[i], geometry.grid_y[j], v, map_layout,
                          screen_mode);
            if (all_neighbours(i, j, [v](float n) { return n < v; }))
                draw_mark(pc, fonts, " X", geometry.grid_x[i], geometry.grid_y[j], v, map_layout,
                          screen_mode);
        }
    }
}
