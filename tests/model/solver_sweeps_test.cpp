#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "forecast/model/solver_sweeps.h"

namespace {

// A state with terms and a first guess of no particular pattern at every point of an n x m
// grid, and NaN everywhere else: a lane past a diagonal's end that counted would show.
std::unique_ptr<SweepState> scattered_state(int n, int m, bool weighted) {
    auto s = std::make_unique<SweepState>();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (Skewed* field : {&s->chi[0], &s->chi[1], &s->centre, &s->relaxation, &s->forcing,
                          &s->weight_south, &s->weight_east, &s->weight_north, &s->weight_west})
        for (auto& diagonal : *field) diagonal.fill(nan);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            const int d = i + j;
            s->chi[0][d][j] = s->chi[1][d][j] = double(float(1e-4 * std::sin(1.3 * i + 0.7 * j)));
            if (i == 1 || i == n || j == 1 || j == m)
                continue;
            const double c = 0.05 * std::cos(0.4 * i * j);
            s->centre[d][j] = 4.0 + c;
            s->relaxation[d][j] = 1.7 / (4.0 + c);
            s->forcing[d][j] = 3e-6 * std::sin(0.9 * i) * std::cos(0.6 * j);
            if (weighted) {
                s->weight_south[d][j] = 1.0 + 0.02 * std::sin(0.3 * j);
                s->weight_east[d][j] = 1.0 - 0.01 * std::cos(0.5 * i);
                s->weight_north[d][j] = 1.0 - 0.02 * std::sin(0.3 * j);
                s->weight_west[d][j] = 1.0 + 0.01 * std::cos(0.5 * i);
            }
        }
    return s;
}

bool same_bits(const Skewed& a, const Skewed& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A vector sweep against the sweep one point at a time, pair after pair from the same state:
// every value of both copies of the tendency, lanes past the ends included, and the residuals'
// result to the bit; on grids whose diagonals end at every lane, with and without the flux
// form's weights, and with a point whose forcing is not finite.
void expect_bits_of_scalar_sweeps(SweepKind kind) {
    for (const bool weighted : {false, true})
        for (const bool blown_up : {false, true})
            for (auto [n, m] :
                 {std::pair{25, 20}, {10, 10}, {17, 13}, {25, 11}, {12, 20}, {3, 3}}) {
                SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(m) +
                             (weighted ? " weighted" : "") + (blown_up ? " blown up" : ""));
                auto scalar = scattered_state(n, m, weighted);
                if (blown_up)
                    scalar->forcing[(n + 1) / 2 + (m + 1) / 2][(m + 1) / 2] =
                        std::numeric_limits<double>::infinity();
                auto wide = std::make_unique<SweepState>(*scalar);
                for (int pair = 0; pair < 3; ++pair) {
                    const int current = pair % 2;
                    SweepResult expected[2], got[2];
                    sweep_pair(SweepKind::scalar, *scalar, current, n, m, weighted, expected[0],
                               expected[1]);
                    sweep_pair(kind, *wide, current, n, m, weighted, got[0], got[1]);
                    for (int k = 0; k < 2; ++k) {
                        EXPECT_EQ(std::memcmp(&got[k].largest_residual,
                                              &expected[k].largest_residual, sizeof(float)),
                                  0)
                            << got[k].largest_residual << " " << expected[k].largest_residual;
                        EXPECT_EQ(got[k].residuals_finite, expected[k].residuals_finite);
                        EXPECT_EQ(expected[k].residuals_finite, !blown_up);
                        ASSERT_TRUE(same_bits(wide->chi[k], scalar->chi[k])) << "pair " << pair;
                    }
                    if (n > 3) {  // more than the one point that may be blown up
                        EXPECT_GT(expected[1].largest_residual, 0.0f);
                    }
                }
            }
}

TEST(ModelSolverSweeps, Sse2SweepsGiveTheBitsOfTheSweepOnePointAtATime) {
    if (!sweeps_available(SweepKind::sse2))
        GTEST_SKIP() << "no SSE2 sweeps in this build";
    expect_bits_of_scalar_sweeps(SweepKind::sse2);
}

TEST(ModelSolverSweeps, AvxSweepsGiveTheBitsOfTheSweepOnePointAtATime) {
    if (!sweeps_available(SweepKind::avx))
        GTEST_SKIP() << "the processor has no AVX";
    expect_bits_of_scalar_sweeps(SweepKind::avx);
}

}  // namespace
