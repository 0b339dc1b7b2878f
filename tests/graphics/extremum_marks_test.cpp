// Extremum marks on small grids: grid point (i, j) at (100 + 40 (i - 1), 100 + 40 (j - 1))
// pixels. A mark at (x, y0) puts the letter's row 1 at y0 - 1 from x + 1 and the value's
// first digit's row 1 at the same height from x + 16.
#include "forecast/graphics/extremum_marks.h"

#include <gtest/gtest.h>

#include "tests/graphics/graphics_fixture.h"

namespace {

struct Marks {
    VirtualPc pc;
    StrokeFonts fonts = identifiable_fonts();
    MapGeometry geometry;
    GridField field;

    explicit Marks(float background = 10) {
        start_screen(pc, 12);
        set_colour(pc, 14);
        geometry.grid_columns = 5;
        geometry.grid_rows = 5;
        for (int n = 1; n <= 5; ++n) {
            geometry.grid_x[n] = 100.0f + 40 * (n - 1);
            geometry.grid_y[n] = 100.0f + 40 * (n - 1);
        }
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) field(i, j) = background;
    }
    void mark(int columns = 5, int rows = 5, float layout = 1) {
        mark_extrema(pc, fonts, geometry, field, columns, rows, layout, 12);
    }
    int letter_at(int i, int j) const { return glyph_at(pc, x(i) + 1, y(j) - 1); }
    int digit_at(int i, int j, int n) const { return glyph_at(pc, x(i) + 16 + 11 * n, y(j) - 1); }
    static int x(int i) { return 100 + 40 * (i - 1); }
    static int y(int j) { return 100 + 40 * (j - 1); }
};

constexpr int N = 14, X = 24;

}  // namespace

TEST(GraphicsExtremumMarks, StrictMinimumAndMaximumWithTheirValues) {
    Marks m;
    m.field(2, 2) = 3;      // all eight neighbours greater
    m.field(4, 4) = 12.7f;  // all eight neighbours smaller: written 12
    m.mark();
    EXPECT_EQ(m.letter_at(2, 2), N);
    EXPECT_EQ(m.digit_at(2, 2, 0), 3);
    EXPECT_EQ(m.letter_at(4, 4), X);
    EXPECT_EQ(m.digit_at(4, 4, 0), 1);
    EXPECT_EQ(m.digit_at(4, 4, 1), 2);
    EXPECT_EQ(m.digit_at(4, 4, 2), 0);
    // The letter in the foreground colour, the value in white.
    EXPECT_EQ(read_point(m.pc, Marks::x(4) + 1, Marks::y(4) + 5), 14);
    EXPECT_EQ(read_point(m.pc, Marks::x(4) + 16, Marks::y(4) + 5), 15);
}

TEST(GraphicsExtremumMarks, NegativeValuesLoseTheirFractionTowardZero) {
    Marks m;
    m.field(3, 3) = -57.3f;
    m.mark();
    EXPECT_EQ(m.letter_at(3, 3), N);
    EXPECT_EQ(m.digit_at(3, 3, 0), 5);
    EXPECT_EQ(m.digit_at(3, 3, 1), 7);
    // The minus stroke from x + 8 to x + 12 at y0 + 1.
    EXPECT_EQ(read_point(m.pc, Marks::x(3) + 8, Marks::y(3) + 1), 15);
    EXPECT_EQ(read_point(m.pc, Marks::x(3) + 12, Marks::y(3) + 1), 15);
}

// The pen starts at the grid point rounded to the nearest whole number, halves to even.
TEST(GraphicsExtremumMarks, ThePenStartsAtTheRoundedGridPoint) {
    Marks m;
    m.geometry.grid_x[3] = 180.5f;  // x 180
    m.geometry.grid_y[3] = 180.7f;  // y0 181
    m.field(3, 3) = 3;
    m.mark();
    EXPECT_EQ(glyph_at(m.pc, 181, 180), N);
    EXPECT_EQ(glyph_at(m.pc, 196, 180), 3);
}

TEST(GraphicsExtremumMarks, EqualNeighboursPlateausAndTheBorderAreNeverMarked) {
    Marks equal;
    equal.field(3, 3) = 2;
    equal.field(4, 4) = 2;  // one neighbour equal: neither minimum nor maximum
    equal.mark();
    EXPECT_EQ(lit_pixels(equal.pc.screen), 0);

    Marks plateau;
    plateau.field(2, 3) = 30;
    plateau.field(3, 3) = 30;
    plateau.mark();
    EXPECT_EQ(lit_pixels(plateau.pc.screen), 0);

    Marks border;
    border.field(1, 3) = 99;
    border.field(5, 2) = -99;
    border.field(3, 5) = 99;
    border.field(3, 1) = 99;
    border.mark();
    EXPECT_EQ(lit_pixels(border.pc.screen), 0);
}

TEST(GraphicsExtremumMarks, ThreeByThreeExaminesOnlyItsCentre) {
    Marks m;
    m.field(2, 2) = 20;
    m.field(4, 4) = 99;  // outside the 3 x 3 grid: not a neighbour
    m.mark(3, 3);
    EXPECT_EQ(m.letter_at(2, 2), X);
    EXPECT_EQ(m.digit_at(2, 2, 0), 2);
    EXPECT_EQ(m.digit_at(2, 2, 1), 10);
}

TEST(GraphicsExtremumMarks, NeighbouringMinimumAndMaximumAreBothMarked) {
    Marks m(0);
    m.field(2, 3) = -5;
    m.field(3, 3) = 5;
    m.field(4, 3) = 0;
    // (2, 3) is below all its neighbours, (3, 3) above all of its.
    m.mark();
    EXPECT_EQ(m.letter_at(2, 3), N);
    EXPECT_EQ(m.letter_at(3, 3), X);
}

TEST(GraphicsExtremumMarks, BoundsBeyondTheGridMarkNothing) {
    Marks m;
    m.field(2, 2) = 3;
    m.mark(26, 5);
    m.mark(5, 21);
    EXPECT_EQ(lit_pixels(m.pc.screen), 0);
}
