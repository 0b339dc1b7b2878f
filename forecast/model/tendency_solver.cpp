// Successive over-relaxation, point by point in place: each new tendency is used at once by
// the points after it in the sweep. The residual R is in units of the tendency times d2/m2
// over the grid's step, and its largest magnitude in a sweep is compared with the tolerance
// directly. The boundary is cleared once per call; the interior starts from what the last call
// left (or the first guess from the input file), which is why a few sweeps usually do.
// A sweep with a residual that is not a finite number never counts as converged: a field that
// has blown up, or a map factor of 0 in the input, ends in the solver's failure message
// rather than in maps of nothing.
#include "forecast/model/tendency_solver.h"

#include "forecast/model/flux_form.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// During a call the tendency and the terms of each point are held by anti-diagonal: point
// (i, j) at [i + j][j]. The points of one anti-diagonal do not depend on each other in a sweep
// (each reads its western and northern neighbours, on the diagonal before, after they are
// relaxed, and its eastern and southern ones, on the diagonal after, before), so a sweep that
// goes diagonal by diagonal gives every tendency of the sweep row by row to the bit, and the
// points of a diagonal lie side by side in memory, four to a vector of doubles. Each lane does
// the same double operations and the same roundings to float as one point alone.
constexpr int LANES = 4;
constexpr int DIAGONALS = MAX_GRID_COLUMNS + MAX_GRID_ROWS + 2;  // i + j = 0 .. 46
constexpr int DIAGONAL_LENGTH = MAX_GRID_ROWS + 2 + LANES;       // j = 0 .. 21, then lanes
using Skewed = std::array<std::array<double, DIAGONAL_LENGTH>, DIAGONALS>;

// The tendency during a call is held in double: every value is a float widened, exactly, so
// the sweep reads its neighbours without converting them again and again; the field itself is
// written back once the call ends. Two of them: a sweep can start behind the one before it
// (see sweep_pair below).
struct SweepState {
    std::array<Skewed, 2> chi{};
    // What a sweep needs of each point but the tendency itself does not change from sweep to
    // sweep; formed once per call, with the same roundings as in the sweep.
    Skewed centre{};      // 4 + c
    Skewed relaxation{};  // 1.7 / (4 + c)
    Skewed forcing{};     // (F / m2) * d2
    // The weights of the four differences in the flux form of the equation (flux_form.h), filled
    // only for it: toward (i, j+1), (i+1, j), (i, j-1), (i-1, j).
    Skewed weight_south{}, weight_east{}, weight_north{}, weight_west{};
};

// The largest residual magnitude of a sweep, and whether every residual was a number.
struct SweepResult {
    float largest_residual = 0.0f;
    bool residuals_finite = true;  // a NaN would slip past every comparison
};

void clear_boundary(GridField& chi, int n, int m) {
    for (int i = 1; i <= n; ++i) {
        chi(i, 1) = 0.0f;
        chi(i, m) = 0.0f;
    }
    for (int j = 1; j <= m; ++j) {
        chi(1, j) = 0.0f;
        chi(n, j) = 0.0f;
    }
}

void form_point_terms(SweepState& state, const ModelGrid& grid, int n, int m, double d2,
                      const GridField* helmholtz, bool flux_form) {
    const double relaxation = OVER_RELAXATION;
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            const double lambda =
                helmholtz == nullptr ? HELMHOLTZ_COEFFICIENT : double((*helmholtz)(i, j));
            const double mu = grid.map_factor(i, j);
            const double mu2 = mu * mu;
            const float c = float((d2 / mu2) * lambda);
            if (flux_form) {
                const double mean = grid.mean_coriolis;
                const double f = grid.coriolis(i, j);
                const double south = flux_form_weight(f, grid.coriolis(i, j + 1), mean);
                const double east = flux_form_weight(f, grid.coriolis(i + 1, j), mean);
                const double north = flux_form_weight(f, grid.coriolis(i, j - 1), mean);
                const double west = flux_form_weight(f, grid.coriolis(i - 1, j), mean);
                state.weight_south[i + j][j] = south;
                state.weight_east[i + j][j] = east;
                state.weight_north[i + j][j] = north;
                state.weight_west[i + j][j] = west;
                const double sum = ((south + east) + north) + west;
                state.centre[i + j][j] = sum + double(c);
                state.relaxation[i + j][j] = relaxation / (sum + double(c));
            } else {
                state.centre[i + j][j] = 4.0 + double(c);
                state.relaxation[i + j][j] = relaxation / (4.0 + double(c));
            }
            state.forcing[i + j][j] = (double(grid.vorticity_advection(i, j)) / mu2) * d2;
        }
    }
}

// Lanes past the end of a diagonal: masks of all ones for the lanes inside, read from
// &LANE_MASK[4 - count] for a vector of `count` lanes or fewer.
alignas(32) constexpr std::int64_t LANE_MASK_64[8] = {-1, -1, -1, -1, 0, 0, 0, 0};
alignas(32) constexpr std::int32_t LANE_MASK_32[8] = {-1, -1, -1, -1, 0, 0, 0, 0};

// The largest residual magnitude of a sweep as it is gathered: in a vector of four floats,
// each lane the largest of the residuals it met, and in another whether all were finite.
// |R| > r_max, stored, exactly when |R| - r_max is above 0 (a difference of two floats
// never rounds to 0); a NaN or an infinity clears its lane's finite mask.
struct LaneResult {
#if defined(__SSE2__)
    __m128 largest = _mm_setzero_ps();
    __m128 finite = _mm_castsi128_ps(_mm_set1_epi32(-1));
#else
    SweepResult scalar;
#endif
};

#if defined(__SSE2__)
[[gnu::always_inline]] inline void take_residuals(LaneResult& result, __m128 residual,
                                                  __m128 inside) {
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 size = _mm_and_ps(_mm_and_ps(residual, magnitude), inside);
    result.finite = _mm_and_ps(result.finite, _mm_cmple_ps(size, _mm_set1_ps(FLT_MAX)));
    result.largest = _mm_max_ps(size, result.largest);  // the second operand for a NaN
}

// Relaxes the points first..last of diagonal d: their western and northern neighbours come
// from `relaxed` (the diagonal before, this sweep's values), their eastern and southern ones
// and their own last values from `previous`, and the new values go into `relaxed`. In place
// when the two are the same. Two lanes to a register; a lane past the end keeps its value.
// Weighted: each neighbour times its weight first (the flux form).
template <bool Weighted>
[[gnu::always_inline]] inline void relax_diagonal_sse2(Skewed& relaxed, const Skewed& previous,
                                                       const SweepState& s, int d, int first,
                                                       int last, LaneResult& result) {
    for (int j = first; j <= last; j += 2) {
        const int outside = 4 - std::min(last - j + 1, 2);
        __m128d south = _mm_loadu_pd(&previous[d + 1][j + 1]);
        __m128d east = _mm_loadu_pd(&previous[d + 1][j]);
        const __m128d own = _mm_loadu_pd(&previous[d][j]);
        __m128d north = _mm_loadu_pd(&relaxed[d - 1][j - 1]);
        __m128d west = _mm_loadu_pd(&relaxed[d - 1][j]);
        if constexpr (Weighted) {
            south = _mm_mul_pd(_mm_loadu_pd(&s.weight_south[d][j]), south);
            east = _mm_mul_pd(_mm_loadu_pd(&s.weight_east[d][j]), east);
            north = _mm_mul_pd(_mm_loadu_pd(&s.weight_north[d][j]), north);
            west = _mm_mul_pd(_mm_loadu_pd(&s.weight_west[d][j]), west);
        }
        const __m128d neighbours = _mm_add_pd(_mm_add_pd(south, east), north);
        const __m128d centred =
            _mm_sub_pd(_mm_sub_pd(west, _mm_mul_pd(_mm_loadu_pd(&s.centre[d][j]), own)),
                       _mm_loadu_pd(&s.forcing[d][j]));
        const __m128 residual = _mm_cvtpd_ps(_mm_add_pd(neighbours, centred));
        const __m128d value = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_add_pd(
            _mm_mul_pd(_mm_loadu_pd(&s.relaxation[d][j]), _mm_cvtps_pd(residual)), own)));
        const __m128d inside = _mm_castsi128_pd(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(&LANE_MASK_64[outside])));
        const __m128d kept = _mm_loadu_pd(&relaxed[d][j]);
        _mm_storeu_pd(&relaxed[d][j],
                      _mm_or_pd(_mm_and_pd(inside, value), _mm_andnot_pd(inside, kept)));
        take_residuals(result, residual,
                       _mm_castsi128_ps(_mm_loadu_si128(
                           reinterpret_cast<const __m128i*>(&LANE_MASK_32[outside]))));
    }
}
#else
// One point of a sweep, on diagonal d at row j, relaxed as relax_diagonal_sse2 relaxes it.
template <bool Weighted>
void relax_diagonal_scalar(Skewed& relaxed, const Skewed& previous, const SweepState& s, int d,
                           int first, int last, LaneResult& result) {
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
        SweepResult& r = result.scalar;
        r.residuals_finite = r.residuals_finite && std::isfinite(residual);
        r.largest_residual = std::max(r.largest_residual, std::fabs(residual));
    }
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// The same operations four lanes to a register, for processors that have them: the same bits.
template <bool Weighted>
[[gnu::target("avx"), gnu::always_inline]] inline void relax_diagonal_avx(
    Skewed& relaxed, const Skewed& previous, const SweepState& s, int d, int first, int last,
    LaneResult& result) {
    for (int j = first; j <= last; j += 4) {
        const int outside = 4 - std::min(last - j + 1, 4);
        __m256d south = _mm256_loadu_pd(&previous[d + 1][j + 1]);
        __m256d east = _mm256_loadu_pd(&previous[d + 1][j]);
        const __m256d own = _mm256_loadu_pd(&previous[d][j]);
        __m256d north = _mm256_loadu_pd(&relaxed[d - 1][j - 1]);
        __m256d west = _mm256_loadu_pd(&relaxed[d - 1][j]);
        if constexpr (Weighted) {
            south = _mm256_mul_pd(_mm256_loadu_pd(&s.weight_south[d][j]), south);
            east = _mm256_mul_pd(_mm256_loadu_pd(&s.weight_east[d][j]), east);
            north = _mm256_mul_pd(_mm256_loadu_pd(&s.weight_north[d][j]), north);
            west = _mm256_mul_pd(_mm256_loadu_pd(&s.weight_west[d][j]), west);
        }
        const __m256d neighbours = _mm256_add_pd(_mm256_add_pd(south, east), north);
        const __m256d centred =
            _mm256_sub_pd(_mm256_sub_pd(west, _mm256_mul_pd(_mm256_loadu_pd(&s.centre[d][j]), own)),
                          _mm256_loadu_pd(&s.forcing[d][j]));
        const __m128 residual = _mm256_cvtpd_ps(_mm256_add_pd(neighbours, centred));
        const __m256d value = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_add_pd(
            _mm256_mul_pd(_mm256_loadu_pd(&s.relaxation[d][j]), _mm256_cvtps_pd(residual)), own)));
        _mm256_maskstore_pd(
            &relaxed[d][j],
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&LANE_MASK_64[outside])), value);
        take_residuals(result, residual,
                       _mm_castsi128_ps(_mm_loadu_si128(
                           reinterpret_cast<const __m128i*>(&LANE_MASK_32[outside]))));
    }
}
#endif

SweepResult sweep_result(const LaneResult& lanes) {
#if defined(__SSE2__)
    SweepResult result;
    alignas(16) float largest[4];
    _mm_store_ps(largest, lanes.largest);
    for (const float lane : largest)
        result.largest_residual = std::max(result.largest_residual, lane);
    result.residuals_finite = _mm_movemask_ps(lanes.finite) == 0xf;
    return result;
#else
    return lanes.scalar;
#endif
}

// Two sweeps at once: the first over `chi` in place, the second one two diagonals behind it,
// reading the first's values and writing `next`. By the time the second reaches diagonal d
// the first has relaxed diagonal d + 1, so each point of the second sweep sees exactly what it
// would see had the first sweep ended before it began; `chi` keeps the state after the first
// sweep, `next` that after the second. The two sweeps' chains of roundings do not wait on each
// other, and the processor overlaps them.
template <typename Relax>
inline void sweep_pair_body(Relax relax, SweepState& s, int current, int n, int m,
                            SweepResult& first_result, SweepResult& second_result) {
    Skewed& chi = s.chi[current];
    Skewed& next = s.chi[1 - current];
    LaneResult first_lanes, second_lanes;
    const int last_diagonal = n + m - 2;
    for (int t = 4; t <= last_diagonal + 2; ++t) {
        if (t <= last_diagonal)
            relax(chi, chi, s, t, std::max(2, t - (n - 1)), std::min(m - 1, t - 2), first_lanes);
        const int d = t - 2;
        if (d >= 4)
            relax(next, chi, s, d, std::max(2, d - (n - 1)), std::min(m - 1, d - 2), second_lanes);
    }
    first_result = sweep_result(first_lanes);
    second_result = sweep_result(second_lanes);
}

#if defined(__SSE2__)
template <bool Weighted>
struct RelaxSse2 {
    [[gnu::always_inline]] void operator()(Skewed& relaxed, const Skewed& previous,
                                           const SweepState& s, int d, int first, int last,
                                           LaneResult& result) const {
        relax_diagonal_sse2<Weighted>(relaxed, previous, s, d, first, last, result);
    }
};
template <bool Weighted>
using RelaxPlain = RelaxSse2<Weighted>;
#else
template <bool Weighted>
struct RelaxPlain {
    void operator()(Skewed& relaxed, const Skewed& previous, const SweepState& s, int d, int first,
                    int last, LaneResult& result) const {
        relax_diagonal_scalar<Weighted>(relaxed, previous, s, d, first, last, result);
    }
};
#endif

template <bool Weighted>
[[gnu::flatten]] void sweep_pair_plain(SweepState& s, int current, int n, int m, SweepResult& first,
                                       SweepResult& second) {
    sweep_pair_body(RelaxPlain<Weighted>{}, s, current, n, m, first, second);
}

#if defined(__x86_64__) || defined(__i386__)
template <bool Weighted>
struct RelaxAvx {
    [[gnu::target("avx")]] void operator()(Skewed& relaxed, const Skewed& previous,
                                           const SweepState& s, int d, int first, int last,
                                           LaneResult& result) const {
        relax_diagonal_avx<Weighted>(relaxed, previous, s, d, first, last, result);
    }
};

template <bool Weighted>
[[gnu::target("avx"), gnu::flatten]] void sweep_pair_avx(SweepState& s, int current, int n, int m,
                                                         SweepResult& first, SweepResult& second) {
    sweep_pair_body(RelaxAvx<Weighted>{}, s, current, n, m, first, second);
}

bool use_avx = __builtin_cpu_supports("avx");
#endif

void sweep_pair(SweepState& s, int current, int n, int m, bool weighted, SweepResult& first,
                SweepResult& second) {
#if defined(__x86_64__) || defined(__i386__)
    if (use_avx) {
        return weighted ? sweep_pair_avx<true>(s, current, n, m, first, second)
                        : sweep_pair_avx<false>(s, current, n, m, first, second);
    }
#endif
    if (weighted)
        return sweep_pair_plain<true>(s, current, n, m, first, second);
    sweep_pair_plain<false>(s, current, n, m, first, second);
}

bool converged(const SweepResult& result, float tolerance) {
    const bool within = !(float(double(result.largest_residual) - double(tolerance)) > 0.0f);
    return within && result.residuals_finite;
}

}  // namespace

void allow_wide_sweeps(bool allowed) {
#if defined(__x86_64__) || defined(__i386__)
    use_avx = allowed && __builtin_cpu_supports("avx");
#else
    (void)allowed;
#endif
}

ModelStatus solve_tendency(ModelGrid& grid, int columns, int rows, float allowed_error_growth,
                           double grid_spacing_squared, const ForecastDisplay& display) {
    return solve_tendency(grid, columns, rows, allowed_error_growth, grid_spacing_squared, display,
                          nullptr);
}

ModelStatus solve_tendency(ModelGrid& grid, int columns, int rows, float allowed_error_growth,
                           double grid_spacing_squared, const ForecastDisplay& display,
                           const GridField* helmholtz, bool boundary_given, bool flux_form) {
    const int n = columns;
    const int m = rows;
    GridField& chi = grid.geopotential_tendency;
    const float tolerance = float(double(allowed_error_growth) * double(TOLERANCE_FACTOR));

    if (!boundary_given)
        clear_boundary(chi, n, m);
    // Kept from call to call (filled afresh at every grid point), so that nothing need be
    // cleared: the lanes past a diagonal's end read what is there and count for nothing.
    static thread_local SweepState state;
    form_point_terms(state, grid, n, m, grid_spacing_squared, helmholtz, flux_form);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j)
            state.chi[0][i + j][j] = state.chi[1][i + j][j] = double(chi(i, j));
    const auto narrow = [&](int which) {
        for (int i = 2; i <= n - 1; ++i)
            for (int j = 2; j <= m - 1; ++j) chi(i, j) = float(state.chi[which][i + j][j]);
    };

    // Sweeps go two at a time; the second of a pair is thrown away when the first converges
    // or is the last.
    int current = 0;
    for (int sweep_count = 1;; sweep_count += 2) {
        SweepResult results[2];
        sweep_pair(state, current, n, m, flux_form, results[0], results[1]);
        for (int k = 0; k < 2; ++k) {
            const int which = k == 0 ? current : 1 - current;
            if (display.show_sweep_count)
                display.show_sweep_count(sweep_count + k);
            if (sweep_count + k == FAILING_SWEEP) {
                narrow(which);
                if (display.stop_solver_failed)
                    display.stop_solver_failed();
                return ModelStatus::solver_failed;
            }
            if (converged(results[k], tolerance)) {
                narrow(which);
                return ModelStatus::ok;
            }
        }
        current = 1 - current;
    }
}

void local_helmholtz_coefficients(const GridField& coriolis, int columns, int rows,
                                  float mean_coriolis, GridField& result) {
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            const double ratio = double(coriolis(i, j)) / double(mean_coriolis);
            result(i, j) = coriolis(i, j) > 0.0f && mean_coriolis > 0.0f
                               ? float(HELMHOLTZ_COEFFICIENT * (ratio * ratio))
                               : float(HELMHOLTZ_COEFFICIENT);
        }
    }
}
