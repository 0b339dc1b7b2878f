// The four-triangle contour plotter.
//
// The scan runs over the rows from the highest index down and within a row over the columns
// upward; for each cell the levels between its smallest and largest corner go upward, and
// for each level the triangles 1 to 4. Triangle t has the vertices T1 = corner t, T2 = the
// centre, T3 = corner t + 1 (corner 1 after corner 4); corners 1..4 are (i, j), (i + 1, j),
// (i + 1, j + 1), (i, j + 1). Each vertex gets a class from the sign of its value minus the
// level (0 below, 1 on, 2 above) and the three classes pick a case of CONTOUR_CASE_TABLE.
// The order matters: the colour a segment takes and the labels that appear at the top and
// bottom frame edges depend on what the segments before it did.
//
// Segments are never joined. Each goes at once to draw_level_segment (contour_segment.h), which
// snaps its ends onto the frame, applies the sign colours, draws it and writes the level outside
// the frame where the segment meets it.
#include "forecast/graphics/contour_plotter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Indexed by 9 * s(T1) + 3 * s(T2) + s(T3).
constexpr std::array<int, 27> CONTOUR_CASE_TABLE = {0, 0, 8, 0, 2, 5, 7, 6, 9, 0, 3, 4, 1, 3,
                                                    1, 4, 3, 0, 9, 6, 7, 5, 2, 0, 8, 0, 0};

struct Vertex {
    float h;  // value minus the level
    float x, y;
    int s;  // class: 0 below, 1 on, 2 above
};

struct Point {
    float x, y;
};

// Where the level crosses the side from p to q; the table only asks for sides whose ends lie
// strictly on opposite sides of the level.
Point crossing(const Vertex& p, const Vertex& q) {
    double dh = double(q.h) - double(p.h);
    return {static_cast<float>((double(q.h) * p.x - double(p.h) * q.x) / dh),
            static_cast<float>((double(q.h) * p.y - double(p.h) * q.y) / dh)};
}

// The checks of draw_contours: positive bounds and count, a range the field and the tables
// hold, and levels that are numbers and strictly increase.
bool contour_input_valid(int last_column, int last_row, int first_column, int first_row,
                         std::span<const float> column_x, std::span<const float> row_y,
                         int level_count, std::span<const float> levels) {
    bool valid = last_column > 0 && last_row > 0 && level_count > 0;
    // The scan reads columns first_column..last_column and rows first_row..last_row of the
    // field and the tables; a range they do not hold is refused like the other bad input.
    valid = valid && first_column >= 0 && first_row >= 0 && last_column <= MAX_GRID_COLUMNS &&
            last_row <= MAX_GRID_ROWS && size_t(last_column) < column_x.size() &&
            size_t(last_row) < row_y.size() && size_t(level_count) <= levels.size();
    valid = valid && !std::isnan(levels[0]);
    for (int k = 1; valid && k < level_count; ++k)
        if (!(levels[k] > levels[k - 1]))
            valid = false;  // a later level that is not a number fails here
    return valid;
}

// One cell: its four corners (1 north-west, 2 north-east, 3 south-east, 4 south-west) and
// its centre (0), with the field's values at the corners and their range.
struct Cell {
    std::array<Vertex, 5> v{};
    std::array<float, 5> value{};
    float lowest = 0, highest = 0;
};

Cell cell_at(const GridField& field, std::span<const float> column_x, std::span<const float> row_y,
             int i, int j) {
    Cell cell;
    cell.value = {0, field(i, j), field(i + 1, j), field(i + 1, j + 1), field(i, j + 1)};
    cell.lowest = cell.highest = cell.value[1];
    for (int m = 2; m <= 4; ++m) {
        cell.lowest = std::fmin(cell.lowest, cell.value[m]);
        cell.highest = std::fmax(cell.highest, cell.value[m]);
    }
    std::array<Vertex, 5>& v = cell.v;
    v[1].x = v[4].x = column_x[i];
    v[2].x = v[3].x = column_x[i + 1];
    v[1].y = v[2].y = row_y[j];
    v[3].y = v[4].y = row_y[j + 1];
    v[0].x = static_cast<float>((double(column_x[i]) + column_x[i + 1]) / 2);
    v[0].y = static_cast<float>((double(row_y[j]) + row_y[j + 1]) / 2);
    return cell;
}

// Heights above the level at the corners and the centre (the mean of the corners), and each
// vertex's class: below, on or above the level.
void classify_vertices(Cell& cell, float level) {
    std::array<Vertex, 5>& v = cell.v;
    for (int m = 1; m <= 4; ++m) v[m].h = static_cast<float>(double(cell.value[m]) - double(level));
    v[0].h =
        static_cast<float>((double(v[1].h) + double(v[2].h) + double(v[3].h) + double(v[4].h)) / 4);
    for (Vertex& vertex : v) vertex.s = vertex.h < 0 ? 0 : vertex.h == 0 ? 1 : 2;
}

// The segment of the level in triangle t (corner t, the centre, the next corner), if any.
bool triangle_segment(const Cell& cell, int t, Point& p, Point& q) {
    const Vertex& a = cell.v[t];
    const Vertex& b = cell.v[0];
    const Vertex& c = cell.v[t == 4 ? 1 : t + 1];
    // clang-format off
    switch (CONTOUR_CASE_TABLE[9 * a.s + 3 * b.s + c.s]) {
        case 0: return false;
        case 1: p = {a.x, a.y}; q = {b.x, b.y}; break;
        case 2: p = {b.x, b.y}; q = {c.x, c.y}; break;
        case 3: p = {c.x, c.y}; q = {a.x, a.y}; break;
        case 4: p = {a.x, a.y}; q = crossing(b, c); break;
        case 5: p = {b.x, b.y}; q = crossing(c, a); break;
        case 6: p = {c.x, c.y}; q = crossing(a, b); break;
        case 7: p = crossing(a, b); q = crossing(b, c); break;
        case 8: p = crossing(b, c); q = crossing(c, a); break;
        case 9: p = crossing(c, a); q = crossing(a, b); break;
    }
    // clang-format on
    return true;
}

}  // namespace

bool draw_contours(VirtualPc& pc, const StrokeFonts& fonts, ContourState& state,
                   const GridField& field, int last_column, int last_row, int first_column,
                   int first_row, std::span<const float> column_x, std::span<const float> row_y,
                   int level_count, std::span<const float> levels, int frame_x1, int frame_x2,
                   int frame_y1, int frame_y2, float& line_colour, float contour_style,
                   float map_layout, float screen_mode) {
    if (!contour_input_valid(last_column, last_row, first_column, first_row, column_x, row_y,
                             level_count, levels)) {
        state.error_text = CONTOUR_INPUT_ERROR;
        return false;
    }
    state.error_text.clear();

    const ContourDrawing drawing =
        contour_drawing(pc, fonts, state, frame_x1, frame_x2, frame_y1, frame_y2, line_colour,
                        contour_style, map_layout, screen_mode);
    // Cells from the southern row up, west to east; in each, the levels upward, and for each
    // level the four triangles in turn.
    const float lowest = levels[0];
    const float highest = levels[level_count - 1];
    for (int j = last_row - 1; j >= first_row; --j) {
        for (int i = first_column; i <= last_column - 1; ++i) {
            Cell cell = cell_at(field, column_x, row_y, i, j);
            if (lowest > cell.highest || highest < cell.lowest)
                continue;
            // The levels increase: the cell's run of them starts at the first one not below
            // its lowest corner and ends before the first one above its highest.
            const int k_first = static_cast<int>(
                std::lower_bound(levels.begin(), levels.begin() + level_count, cell.lowest) -
                levels.begin());
            for (int k = k_first; k < level_count; ++k) {
                const float level = levels[k];
                if (level > cell.highest)
                    break;
                classify_vertices(cell, level);
                for (int t = 1; t <= 4; ++t) {
                    Point p{}, q{};
                    if (triangle_segment(cell, t, p, q))
                        draw_level_segment(drawing, p.x, p.y, q.x, q.y, level);
                }
            }
        }
    }
    return true;
}
