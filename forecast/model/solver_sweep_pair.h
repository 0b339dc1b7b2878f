// How the sweeps of each kind (solver_sweeps.h) go two at a time, and the entry points of
// each kind; only for the files that hold them.
//
// Two sweeps at once: the first over `chi` in place, the second one two diagonals behind it,
// reading the first's values and writing `next`. By the time the second reaches diagonal d
// the first has relaxed diagonal d + 1, so each point of the second sweep sees exactly what it
// would see had the first sweep ended before it began; `chi` keeps the state after the first
// sweep, `next` that after the second. The two sweeps' chains of roundings do not wait on each
// other, and the processor overlaps them.
#pragma once

#include <algorithm>

#include "forecast/model/solver_sweeps.h"

// Relax relaxes the points first..last of diagonal d into a Relax::Lanes, the residuals as
// they are gathered, that Relax::result turns into the sweep's result.
template <typename Relax>
inline void sweep_pair_body(Relax relax, SweepState& s, int current, int n, int m,
                            SweepResult& first_result, SweepResult& second_result) {
    Skewed& chi = s.chi[current];
    Skewed& next = s.chi[1 - current];
    typename Relax::Lanes first_lanes, second_lanes;
    const int last_diagonal = n + m - 2;
    for (int t = 4; t <= last_diagonal + 2; ++t) {
        if (t <= last_diagonal)
            relax(chi, chi, s, t, std::max(2, t - (n - 1)), std::min(m - 1, t - 2), first_lanes);
        const int d = t - 2;
        if (d >= 4)
            relax(next, chi, s, d, std::max(2, d - (n - 1)), std::min(m - 1, d - 2), second_lanes);
    }
    first_result = Relax::result(first_lanes);
    second_result = Relax::result(second_lanes);
}

void sweep_pair_scalar(SweepState& s, int current, int n, int m, bool weighted, SweepResult& first,
                       SweepResult& second);
// Defined where the processor family has them (x86); called only where sweeps_available.
void sweep_pair_sse2(SweepState& s, int current, int n, int m, bool weighted, SweepResult& first,
                     SweepResult& second);
void sweep_pair_avx(SweepState& s, int current, int n, int m, bool weighted, SweepResult& first,
                    SweepResult& second);
