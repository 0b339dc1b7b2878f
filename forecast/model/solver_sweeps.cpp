// The sweeps one point at a time, and the choice of the widest kind the processor has.
#include "forecast/model/solver_sweeps.h"

#include <algorithm>
#include <cmath>

#include "forecast/model/solver_sweep_pair.h"

namespace {

// The points first..last of diagonal d relaxed one after the other: their western and
// northern neighbours from `relaxed` (the diagonal before, this sweep's values), their eastern
// and southern ones and their own last values from `previous`, the new values into `relaxed`.
// Weighted: each neighbour times its weight first (the flux form).
template <bool Weighted>
void relax_diagonal_scalar(Skewed& relaxed, const Skewed& previous, const SweepState& s, int d,
                           int first, int last, SweepResult& r) {
    for (int j = first; j <= last; ++j) {
        double south = previous[d + 1][j + 1];
        double east = previous[d + 1][j];
        double north = relaxed[d - 1][j - 1];
        double west = relaxed[d - 1][j];
        if constexpr (Weighted) {
            south = s.weight_south[d][j] * south;
            east = s.weight_east[d][j] * east;
            north = s.weight_north[d][j] * north;
            west = s.weight_west[d][j] * west;
        }
        const double neighbours = (south + east) + north;
        const double own = previous[d][j];
        const float residual =
            float(neighbours + ((west - s.centre[d][j] * own) - s.forcing[d][j]));
        relaxed[d][j] = double(float(s.relaxation[d][j] * double(residual) + own));
        r.residuals_finite = r.residuals_finite && std::isfinite(residual);
        r.largest_residual = std::max(r.largest_residual, std::fabs(residual));
    }
}

template <bool Weighted>
struct RelaxScalar {
    using Lanes = SweepResult;
    void operator()(Skewed& relaxed, const Skewed& previous, const SweepState& s, int d, int first,
                    int last, SweepResult& result) const {
        relax_diagonal_scalar<Weighted>(relaxed, previous, s, d, first, last, result);
    }
    static SweepResult result(const SweepResult& lanes) { return lanes; }
};

template <bool Weighted>
[[gnu::flatten]] void sweep_pair_scalar_of(SweepState& s, int current, int n, int m,
                                           SweepResult& first, SweepResult& second) {
    sweep_pair_body(RelaxScalar<Weighted>{}, s, current, n, m, first, second);
}

}  // namespace

void sweep_pair_scalar(SweepState& s, int current, int n, int m, bool weighted, SweepResult& first,
                       SweepResult& second) {
    if (weighted)
        return sweep_pair_scalar_of<true>(s, current, n, m, first, second);
    sweep_pair_scalar_of<false>(s, current, n, m, first, second);
}

bool sweeps_available(SweepKind kind) {
    switch (kind) {
        case SweepKind::scalar:
            return true;
#if defined(__SSE2__)
        case SweepKind::sse2:
            return true;
        case SweepKind::avx:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx");
#else
        case SweepKind::sse2:
        case SweepKind::avx:
            return false;
#endif
    }
    return false;
}

SweepKind widest_sweeps() {
    for (const SweepKind kind : {SweepKind::avx, SweepKind::sse2})
        if (sweeps_available(kind))
            return kind;
    return SweepKind::scalar;
}

void sweep_pair(SweepKind kind, SweepState& s, int current, int n, int m, bool weighted,
                SweepResult& first, SweepResult& second) {
    switch (kind) {
#if defined(__SSE2__)
        case SweepKind::avx:
            return sweep_pair_avx(s, current, n, m, weighted, first, second);
        case SweepKind::sse2:
            return sweep_pair_sse2(s, current, n, m, weighted, first, second);
#endif
        default:
            return sweep_pair_scalar(s, current, n, m, weighted, first, second);
    }
}
