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
    for (int j = 2; j <= last_row - 1; ++j) {
        for (int i = 2; i <= last_column - 1; ++i) {
            const float v = field(i, j);
            int greater = 0, smaller = 0;
            for (int nj = j - 1; nj <= j + 1; ++nj)
                for (int ni = i - 1; ni <= i + 1; ++ni) {
                    if (ni == i && nj == j)
                        continue;
                    if (field(ni, nj) > v)
                        ++greater;
                    if (field(ni, nj) < v)
                        ++smaller;
                }
            if (greater == 8)
                draw_mark(pc, fonts, " N", geometry.grid_x[i], geometry.grid_y[j], v, map_layout,
                          screen_mode);
            if (smaller == 8)
                draw_mark(pc, fonts, " X", geometry.grid_x[i], geometry.grid_y[j], v, map_layout,
                          screen_mode);
        }
    }
}
