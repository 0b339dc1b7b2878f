// The contour plotter on tiny grids: one cell with corners (100, 200), (120, 200), (120, 220),
// (100, 220) and its centre at (110, 210), pixels as world units, the frame far away unless a
// test is about the frame.
#include "forecast/graphics/contour_plotter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/graphics/graphics_fixture.h"

namespace {

struct Cell {
    float c1, c2, c3, c4;  // corners (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)
};

struct Plot {
    VirtualPc pc;
    StrokeFonts fonts = identifiable_fonts();
    ContourState state;
    std::vector<ContourSegmentRecord> segments;
    std::array<float, 26> column_x{0, 100, 120, 140};
    std::array<float, 26> row_y{0, 200, 220, 240};
    float line_colour = 14;

    Plot() {
        start_screen(pc, 12);
        state.recorder = &segments;
    }

    bool cell(const Cell& c, std::vector<float> levels, float style = 1, float layout = 1) {
        GridField f;
        f(1, 1) = c.c1;
        f(2, 1) = c.c2;
        f(2, 2) = c.c3;
        f(1, 2) = c.c4;
        return grid(f, 2, 2, levels, style, layout);
    }

    bool grid(const GridField& f, int columns, int rows, std::vector<float> levels, float style = 1,
              float layout = 1, std::array<int, 4> frame = {0, 600, 0, 460}) {
        return draw_contours(pc, fonts, state, f, columns, rows, 1, 1, column_x, row_y,
                             static_cast<int>(levels.size()), levels, frame[0], frame[1], frame[2],
                             frame[3], line_colour, style, layout, 12);
    }

    // One segment handed to the segment drawer as the plotter hands it each one it finds,
    // frame (100, 50)-(500, 400).
    ContourSegmentRecord segment(float x1, float y1, float x2, float y2, float level,
                                 float style = 0, float layout = 1) {
        segments.clear();
        draw_level_segment(
            contour_drawing(pc, fonts, state, 100, 500, 50, 400, line_colour, style, layout, 12),
            x1, y1, x2, y2, level);
        return segments.at(0);
    }
};

void expect_ends(const ContourSegmentRecord& s, float px, float py, float qx, float qy) {
    EXPECT_NEAR(s.x1, px, 1e-3);
    EXPECT_NEAR(s.y1, py, 1e-3);
    EXPECT_NEAR(s.x2, qx, 1e-3);
    EXPECT_NEAR(s.y2, qy, 1e-3);
}

bool same_ends(const ContourSegmentRecord& s, float px, float py, float qx, float qy) {
    return s.x1 == px && s.y1 == py && s.x2 == qx && s.y2 == qy;
}

}  // namespace

// Each case of the table, reached by triangle 1 (T1 = corner 1, T2 = centre, T3 = corner 2),
// whose segment is the first one drawn.
TEST(GraphicsContourCases, EachCaseGivesItsSegment) {
    struct Row {
        int case_number;
        Cell cell;
        float px, py, qx, qy;
    };
    const Row rows[] = {
        {1, {0, -1, 2, -1}, 100, 200, 110, 210},
        {2, {-1, 0, 2, -1}, 110, 210, 120, 200},
        {3, {0, 0, -1, -1}, 120, 200, 100, 200},
        {4, {0, 2, -4, -4}, 100, 200, 400.0f / 3.5f, 210 - 15.0f / 3.5f},
        {5, {-2, 2, 1, -1}, 110, 210, 110, 200},
        {6, {-1, 0, 3, 2}, 120, 200, 105, 205},
        {7, {-1, -1, 5, 5}, 310.0f / 3, 610.0f / 3, 350.0f / 3, 610.0f / 3},
        {8, {-1, 3, -3, -3}, 112.5f, 207.5f, 105, 200},
        {9, {-1, 1, 2, 2}, 110, 200, 105, 205},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("case " + std::to_string(row.case_number));
        Plot plot;
        ASSERT_TRUE(plot.cell(row.cell, {0}));
        ASSERT_FALSE(plot.segments.empty());
        expect_ends(plot.segments[0], row.px, row.py, row.qx, row.qy);
    }
}

// Every combination of vertex classes, written as the case table's nine rows (s1, s2; the
// cases for s3 = 0, 1, 2). Triangle 1 gets the classes under test: corner 1 and corner 2 are
// -2, 0 or 2 and corners 3 and 4 share the value that puts the centre at -1, 0 or 1. The
// whole cell is then compared, triangle by triangle, with what the rows ask for.
TEST(GraphicsContourCases, EveryClassCombinationTakesItsCaseFromTheTable) {
    const int rows[3][3][3] = {
        {{0, 0, 8}, {0, 2, 5}, {7, 6, 9}},
        {{0, 3, 4}, {1, 3, 1}, {4, 3, 0}},
        {{9, 6, 7}, {5, 2, 0}, {8, 0, 0}},
    };
    struct V {
        float h, x, y;
    };
    auto cls = [](float h) { return h < 0 ? 0 : h == 0 ? 1 : 2; };
    auto cross = [](V p, V q) {
        return V{0, (q.h * p.x - p.h * q.x) / (q.h - p.h), (q.h * p.y - p.h * q.y) / (q.h - p.h)};
    };
    for (int s1 = 0; s1 < 3; ++s1)
        for (int s2 = 0; s2 < 3; ++s2)
            for (int s3 = 0; s3 < 3; ++s3) {
                SCOPED_TRACE(testing::Message() << "classes " << s1 << s2 << s3);
                const float h1 = 2.0f * (s1 - 1), h2 = 2.0f * (s3 - 1), h0 = float(s2 - 1);
                const float w = (4 * h0 - h1 - h2) / 2;
                const V corner[5] = {
                    {h0, 110, 210}, {h1, 100, 200}, {h2, 120, 200}, {w, 120, 220}, {w, 100, 220}};
                std::vector<std::array<float, 4>> expected;
                for (int t = 1; t <= 4; ++t) {
                    const V a = corner[t], b = corner[0], c = corner[t == 4 ? 1 : t + 1];
                    V p{}, q{};
                    switch (rows[cls(a.h)][cls(b.h)][cls(c.h)]) {
                        case 0:
                            continue;
                        case 1:
                            p = a, q = b;
                            break;
                        case 2:
                            p = b, q = c;
                            break;
                        case 3:
                            p = c, q = a;
                            break;
                        case 4:
                            p = a, q = cross(b, c);
                            break;
                        case 5:
                            p = b, q = cross(c, a);
                            break;
                        case 6:
                            p = c, q = cross(a, b);
                            break;
                        case 7:
                            p = cross(a, b), q = cross(b, c);
                            break;
                        case 8:
                            p = cross(b, c), q = cross(c, a);
                            break;
                        case 9:
                            p = cross(c, a), q = cross(a, b);
                            break;
                    }
                    expected.push_back({p.x, p.y, q.x, q.y});
                }
                Plot plot;
                ASSERT_TRUE(plot.cell({h1, h2, w, w}, {0}));
                ASSERT_EQ(plot.segments.size(), expected.size());
                for (size_t n = 0; n < expected.size(); ++n) {
                    SCOPED_TRACE(n);
                    const auto& e = expected[n];
                    expect_ends(plot.segments[n], e[0], e[1], e[2], e[3]);
                }
            }
}

TEST(GraphicsContourCases, LevelThroughOneCornerOnlyDrawsNothing) {
    Plot plot;
    plot.cell({0, 0, 0, 10}, {10});  // the level is the largest corner and is processed
    EXPECT_TRUE(plot.segments.empty());
}

TEST(GraphicsContourCases, TwoCornersOnTheLevelDrawTheCellSide) {
    Plot plot;
    plot.cell({0, 0, 10, 10}, {10});  // corners 3 and 4: the bottom side, from triangle 3
    ASSERT_EQ(plot.segments.size(), 1u);
    expect_ends(plot.segments[0], 100, 220, 120, 220);
}

TEST(GraphicsContourCases, CentreAndCornerOnTheLevelDrawTheHalfDiagonalTwice) {
    Plot plot;
    plot.cell({0, -1, 2, -1}, {0});
    int half_diagonals = 0;
    for (const auto& s : plot.segments)
        half_diagonals += same_ends(s, 100, 200, 110, 210) || same_ends(s, 110, 210, 100, 200);
    EXPECT_EQ(half_diagonals, 2);
}

TEST(GraphicsContourCases, WholeCellOnTheLevelDrawsItsFourSides) {
    Plot plot;
    plot.cell({5, 5, 5, 5}, {5});
    ASSERT_EQ(plot.segments.size(), 4u);
    expect_ends(plot.segments[0], 120, 200, 100, 200);
    expect_ends(plot.segments[1], 120, 220, 120, 200);
    expect_ends(plot.segments[2], 100, 220, 120, 220);
    expect_ends(plot.segments[3], 100, 200, 100, 220);
}

TEST(GraphicsContourCases, SaddleDrawsFourSpokesFromTheCentre) {
    Plot plot;
    plot.cell({1, -1, 1, -1}, {0});
    ASSERT_EQ(plot.segments.size(), 4u);
    expect_ends(plot.segments[0], 110, 210, 110, 200);
    expect_ends(plot.segments[1], 110, 210, 120, 210);
    expect_ends(plot.segments[2], 110, 210, 110, 220);
    expect_ends(plot.segments[3], 110, 210, 100, 210);
}

TEST(GraphicsContourCases, CellOutsideTheLevelsDrawsNothing) {
    Plot plot;
    plot.cell({5, 6, 7, 8}, {10, 20});      // below the first level
    plot.cell({25, 26, 27, 28}, {10, 20});  // above the last
    plot.cell({11, 12, 13, 14}, {10, 20});  // between two levels
    EXPECT_TRUE(plot.segments.empty());
    EXPECT_EQ(lit_pixels(plot.pc.screen), 0);
}

// A 3 x 3 grid whose value is the column number: level 1.5 crosses the cells of columns 1-2,
// level 2.5 those of columns 2-3. Rows go from the highest index down, columns upward.
TEST(GraphicsContourScan, RowsDownwardColumnsUpwardLevelsUpward) {
    Plot plot;
    GridField f;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) f(i, j) = static_cast<float>(i);
    ASSERT_TRUE(plot.grid(f, 3, 3, {1.5f, 2.5f}));
    std::vector<std::pair<float, float>> cells;  // (level, row) of each run of segments
    for (const auto& s : plot.segments) {
        float row = std::min(s.y1, s.y2) < 220 ? 1.0f : 2.0f;
        if (cells.empty() || cells.back() != std::make_pair(s.level, row))
            cells.emplace_back(s.level, row);
    }
    const std::vector<std::pair<float, float>> expected = {
        {1.5f, 2}, {2.5f, 2}, {1.5f, 1}, {2.5f, 1}};
    EXPECT_EQ(cells, expected);
    for (const auto& s : plot.segments) {
        float x = s.level == 1.5f ? 110 : 130;
        EXPECT_FLOAT_EQ(s.x1, x);
        EXPECT_FLOAT_EQ(s.x2, x);
    }
}

// Inside one cell the levels go upward, so the last level of the cell decides the colour that
// the sign rule leaves behind.
TEST(GraphicsContourScan, LevelsOfOneCellGoUpward) {
    Plot plot;
    plot.line_colour = 14;
    ASSERT_TRUE(plot.cell({-20, 50, 50, -20}, {-10, 40}, 0));
    ASSERT_FALSE(plot.segments.empty());
    EXPECT_EQ(plot.segments.front().level, -10);
    EXPECT_EQ(plot.segments.front().colour, 12);
    EXPECT_EQ(plot.segments.back().level, 40);
    EXPECT_TRUE(std::is_sorted(plot.segments.begin(), plot.segments.end(),
                               [](const auto& a, const auto& b) { return a.level < b.level; }));
    EXPECT_EQ(plot.line_colour, 9);
}

TEST(GraphicsContourInput, InvalidInputDrawsNothingAndSaysSo) {
    struct Row {
        const char* what;
        int columns, rows;
        std::vector<float> levels;
    };
    const Row rows[] = {
        {"equal levels", 3, 3, {5, 5}},
        {"falling levels", 3, 3, {5, 4}},
        {"no levels", 3, 3, {}},
        {"no columns", 0, 3, {1}},
        {"no rows", 3, 0, {1}},
        {"more columns than the grid", 26, 3, {1}},
        {"more rows than the grid", 3, 21, {1}},
        {"a level that is not a number", 3, 3, {std::nanf("")}},
        {"a later level that is not a number", 3, 3, {1, std::nanf("")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Plot plot;
        plot.line_colour = 14;
        plot.state.last_edge_label_x = 77;
        GridField f;
        f(1, 1) = 10;
        EXPECT_FALSE(plot.grid(f, row.columns, row.rows, row.levels, 0));
        EXPECT_EQ(plot.state.error_text, "error in input parameters");
        EXPECT_TRUE(plot.segments.empty());
        EXPECT_EQ(plot.line_colour, 14);
        EXPECT_EQ(plot.state.last_edge_label_x, 77);
        EXPECT_EQ(lit_pixels(plot.pc.screen), 0);
    }
}

TEST(GraphicsContourInput, ValidInputClearsTheErrorText) {
    Plot plot;
    plot.state.error_text = "error in input parameters";
    EXPECT_TRUE(plot.cell({0, 1, 2, 3}, {1.5f}));
    EXPECT_EQ(plot.state.error_text, "");
}

// Frame (100, 50)-(500, 400): ends within 2 units in x and 3 in y move onto it.
TEST(GraphicsContourSegment, EndsSnapOntoTheFrameStrictlyInsideTheTolerance) {
    Plot plot;
    auto near_left = plot.segment(101.9f, 200, 300, 200, 450);
    EXPECT_EQ(near_left.x1, 100);
    EXPECT_TRUE(near_left.labelled);
    EXPECT_EQ(near_left.label_x, 52);
    EXPECT_EQ(near_left.label_y, 188);

    auto off_left = plot.segment(102.0f, 200, 300, 200, 450);
    EXPECT_EQ(off_left.x1, 102.0f);
    EXPECT_FALSE(off_left.labelled);

    auto near_right = plot.segment(300, 200, 498.1f, 210, 450);
    EXPECT_EQ(near_right.x2, 500);
    EXPECT_EQ(near_right.label_x, 505);
    EXPECT_EQ(near_right.label_y, 198);

    auto near_bottom = plot.segment(300, 200, 320, 397.1f, 450);
    EXPECT_EQ(near_bottom.y2, 400);
    auto off_bottom = plot.segment(300, 200, 320, 397.0f, 450);
    EXPECT_EQ(off_bottom.y2, 397.0f);
    EXPECT_FALSE(off_bottom.labelled);
}

TEST(GraphicsContourSegment, SignColoursCarryOverToLaterSegmentsAndPlots) {
    Plot plot;
    plot.line_colour = 14;
    EXPECT_EQ(plot.segment(300, 200, 310, 210, 450).colour, 14);  // the entry colour
    EXPECT_EQ(plot.segment(300, 200, 310, 210, -10).colour, 12);
    EXPECT_EQ(plot.segment(300, 200, 310, 210, 0).colour, 15);
    EXPECT_EQ(plot.segment(300, 200, 310, 210, 40).colour, 9);
    EXPECT_EQ(plot.segment(300, 200, 310, 210, 100).colour, 9);
    EXPECT_EQ(plot.line_colour, 9);
    // A later plot starts with the colour the last one left.
    plot.segments.clear();
    plot.cell({440, 460, 460, 440}, {450}, 0);
    ASSERT_FALSE(plot.segments.empty());
    EXPECT_EQ(plot.segments[0].colour, 9);
    // The colour is rounded half to even where it is used.
    plot.line_colour = 12.5f;
    EXPECT_EQ(plot.segment(300, 200, 310, 210, 450).colour, 12);
    // Solid lines of any other style keep the caller's colour whatever the level's sign.
    plot.line_colour = 14;
    EXPECT_EQ(plot.segment(300, 200, 310, 210, -10, 7).colour, 14);
    EXPECT_EQ(plot.segment(300, 200, 310, 210, 40, 0.5f).colour, 14);
    EXPECT_EQ(plot.line_colour, 14);
}

TEST(GraphicsContourSegment, PatternedStyleByLayoutWithoutLabelsOrColours) {
    Plot plot;
    plot.line_colour = 12;
    auto full = plot.segment(100, 200, 300, 200, -2, 1, 1);
    EXPECT_TRUE(full.drawn);
    EXPECT_EQ(full.pattern, 0xF000);
    EXPECT_FALSE(full.labelled);
    auto panel = plot.segment(100, 200, 300, 200, -2, 1, 4);
    EXPECT_EQ(panel.pattern, 0xC000);
    auto other = plot.segment(100, 300, 300, 300, -2, 1, 2);
    EXPECT_FALSE(other.drawn);
    EXPECT_EQ(plot.line_colour, 12);
    EXPECT_EQ(plot.state.last_edge_label_x, 0);
    // Nothing of the third segment's row reached the screen.
    for (int x = 100; x <= 300; ++x) EXPECT_EQ(read_point(plot.pc, x, 300), 0);
    // The 0xF000 line: four pixels on, twelve off, from its first pixel.
    for (int x = 100; x < 132; ++x)
        EXPECT_EQ(read_point(plot.pc, x, 200) != 0, (x - 100) % 16 < 4) << x;
    // Any style but 1 draws solid lines.
    EXPECT_EQ(plot.segment(300, 210, 310, 210, 450, 7).pattern, 0xFFFF);
}

TEST(GraphicsContourSegment, TopAndBottomLabelsAreThinnedAgainstTheLastOne) {
    Plot plot;
    auto at_top = [&](float x) { return plot.segment(x, 50, x + 5, 80, 450); };
    auto at_bottom = [&](float x) { return plot.segment(x + 5, 370, x, 400, 450); };
    EXPECT_FALSE(at_top(60).labelled);  // 50 from the 0 the run starts with
    auto first = at_top(61);
    ASSERT_TRUE(first.labelled);
    EXPECT_EQ(first.label_x, 51);
    EXPECT_EQ(first.label_y, 10);
    EXPECT_EQ(plot.state.last_edge_label_x, 51);
    EXPECT_FALSE(at_bottom(111).labelled);  // the bottom edge consults the same x
    auto bottom = at_bottom(112);
    ASSERT_TRUE(bottom.labelled);
    EXPECT_EQ(bottom.label_x, 102);
    EXPECT_EQ(bottom.label_y, 399);
    // Side labels neither consult nor move the remembered x.
    EXPECT_TRUE(plot.segment(100, 200, 150, 210, 450).labelled);
    EXPECT_EQ(plot.state.last_edge_label_x, 102);
    EXPECT_TRUE(at_top(40).labelled);
    EXPECT_EQ(plot.state.last_edge_label_x, 30);
}

TEST(GraphicsContourSegment, LaterLabelRulesOverrideEarlierOnes) {
    Plot plot;
    // Along the left edge: the second end's label wins.
    auto along = plot.segment(100, 200, 100, 220, 450);
    EXPECT_EQ(along.label_x, 52);
    EXPECT_EQ(along.label_y, 208);
    // At the top-left corner the top-edge rule comes last.
    auto corner = plot.segment(100, 50, 130, 70, 450);
    EXPECT_EQ(corner.label_x, 90);
    EXPECT_EQ(corner.label_y, 10);
    // The label's y is rounded half to even.
    EXPECT_EQ(plot.segment(100, 212.5f, 150, 230, 450).label_y, 200);
    EXPECT_EQ(plot.segment(100, 213.5f, 150, 230, 450).label_y, 202);
}

// The label is the level's whole-number part, drawn 7 right of and 10 below the pen, after a
// minus stroke for a negative level, in the segment's colour.
TEST(GraphicsContourSegment, LabelShowsTheWholeLevelInTheSegmentColour) {
    Plot plot;
    plot.segment(100, 200, 150, 210, 450);  // pen (52, 188)
    EXPECT_EQ(glyph_at(plot.pc, 60, 199), 4);
    EXPECT_EQ(glyph_at(plot.pc, 71, 199), 5);
    EXPECT_EQ(glyph_at(plot.pc, 82, 199), 10);
    EXPECT_EQ(read_point(plot.pc, 60, 205), 14);

    Plot negative;
    negative.segment(100, 300, 150, 310, -2.5f);  // pen (52, 288), colour 12
    for (int x = 52; x <= 56; ++x) EXPECT_EQ(read_point(negative.pc, x, 301), 12) << x;
    EXPECT_EQ(glyph_at(negative.pc, 60, 299), 2);
    EXPECT_EQ(glyph_at(negative.pc, 71, 299), 0);
}

TEST(GraphicsContourSegment, LinesAreNotClippedToTheFrame) {
    Plot plot;
    plot.segment(20, 20, 40, 20, 450);
    EXPECT_EQ(read_point(plot.pc, 30, 20), 14);
}
