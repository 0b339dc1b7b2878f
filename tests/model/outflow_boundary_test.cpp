// The boundary where the flow leaves: which points are outflow, and the radiation condition's
// tendency for patterns moving toward and away from each edge.
#include <gtest/gtest.h>

#include "forecast/model/boundary_zone.h"
#include "forecast/model/outflow_boundary.h"
#include "tests/model/model_fixtures.h"

namespace {

constexpr int N = 25;
constexpr int M = 20;
constexpr double DT = 3600.0;   // s
constexpr double D = 254000.0;  // m, the distance one point in

// Heights a * (s - c t) along one direction s (metres from the west or north edge), at the
// three levels n - 2, n - 1, n (t = -2 dt, -dt, 0).
struct Levels {
    GridField older, previous, current;
};

Levels moving_pattern(bool along_columns, double a, double c) {
    Levels l;
    GridField* fields[3] = {&l.older, &l.previous, &l.current};
    for (int level = 0; level < 3; ++level) {
        const double t = (level - 2) * DT;
        for (int i = 1; i <= N; ++i) {
            for (int j = 1; j <= M; ++j) {
                const double s = (along_columns ? i : j) * D;
                (*fields[level])(i, j) = float(50000.0 + a * (s - c * t));
            }
        }
    }
    return l;
}

// A pattern moving toward an edge leaves through it, the boundary moving with the pattern
// (its tendency -a c exactly for a linear pattern, a step at most one grid length); one moving
// away from an edge, or standing, keeps the boundary fixed.
TEST(ModelOutflowBoundary, RadiatesPatternsThatLeaveAndKeepsWhatComesIn) {
    struct Case {
        bool along_columns;  // moving east-west (true) or north-south
        double c;            // m/s, toward the east or the south when positive
        int i, j;            // the boundary point looked at
        double tendency;     // m2 s-3 expected there, for a = 1e-3 m2 s-2 per m
        bool outflow;
    } cases[] = {
        {true, 20.0, N, 10, -0.02, true},    // east edge, pattern going east
        {true, 20.0, 1, 10, 0.0, false},     // west edge, same pattern coming in
        {true, -20.0, 1, 10, 0.02, true},    // west edge, pattern going west
        {true, -20.0, N, 10, 0.0, false},    // east edge, coming in
        {false, 15.0, 12, M, -0.015, true},  // south edge, going south
        {false, 15.0, 12, 1, 0.0, false},    // north edge, coming in
        {false, -15.0, 12, 1, 0.015, true},  // north edge, going north
        {true, 0.0, N, 10, 0.0, false},      // standing
        // Faster than a grid length a step: held at one, the boundary taking its neighbour's
        // height.
        {true, 200.0, N, 10, -1e-3 * (D + 200.0 * DT) / (2.0 * DT), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "c " << c.c << " at (" << c.i << ", " << c.j << ")");
        const Levels l = moving_pattern(c.along_columns, 1e-3, c.c);
        GridField chi;
        BoundaryFlow flow;
        radiate_boundary(l.older, l.previous, l.current, N, M, DT, chi, flow);
        EXPECT_NEAR(chi(c.i, c.j), c.tendency, 1e-5);
        EXPECT_EQ(flow.outflow[c.i][c.j], c.outflow);
    }
}

TEST(ModelOutflowBoundary, CornersTakeTheMeanOfTheirNeighbours) {
    const Levels l = moving_pattern(true, 1e-3, 20.0);
    GridField chi;
    BoundaryFlow flow;
    radiate_boundary(l.older, l.previous, l.current, N, M, DT, chi, flow);
    // The north-east corner: the east edge moves, the north edge has the pattern along it.
    EXPECT_NEAR(chi(N, 1), (double(chi(N - 1, 1)) + chi(N, 2)) / 2.0, 1e-7);
    EXPECT_EQ(chi(1, 1), 0.0f);  // both neighbours on the inflow side are fixed
}

// In westerlies (heights rising to the south) the wind comes in through the west edge and goes
// out through the east one; the zone then relaxes only the points nearest the west edge.
TEST(ModelOutflowBoundary, GeostrophicInflowAndTheZoneOnlyThere) {
    GridField phi;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= M; ++j) phi(i, j) = float(52000.0 + 100.0 * j);
    BoundaryFlow flow;
    mark_outflow(phi, N, M, flow);
    EXPECT_FALSE(flow.outflow[1][10]);
    EXPECT_TRUE(flow.outflow[N][10]);
    EXPECT_FALSE(flow.outflow[12][1]);  // along the edge: neither
    EXPECT_FALSE(flow.outflow[12][M]);

    GridField level, target;
    fill_constant(level, 100.0f);
    fill_constant(target, 0.0f);
    relax_boundary_zone_at_inflow(level, target, N, M, 3, 7200.0, flow);
    EXPECT_LT(level(2, 10), 100.0f);      // next to the inflow edge
    EXPECT_EQ(level(N - 1, 10), 100.0f);  // next to the outflow edge
}

}  // namespace
