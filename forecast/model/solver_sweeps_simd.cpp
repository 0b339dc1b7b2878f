// The sweeps of the tendency solver in vector registers: two lanes to a register (SSE2, which
// every x86-64 processor has) and four (AVX, for processors that have it). Each lane does the
// double operations and float roundings of relax_diagonal_scalar (solver_sweeps.cpp) for one
// point, in the same order, so the bits are the same as one point at a time.
#include "forecast/model/solver_sweep_pair.h"

#if defined(__SSE2__)
#include <immintrin.h>

#include <cfloat>
#include <cstdint>

namespace {

// Lanes past the end of a diagonal: masks of all ones for the lanes inside, read from
// &LANE_MASK[4 - count] for a vector of `count` lanes or fewer.
alignas(32) constexpr std::int64_t LANE_MASK_64[8] = {-1, -1, -1, -1, 0, 0, 0, 0};
alignas(32) constexpr std::int32_t LANE_MASK_32[8] = {-1, -1, -1, -1, 0, 0, 0, 0};

// The largest residual magnitude of a sweep as it is gathered: in a vector of four floats,
// each lane the largest of the residuals it met, and in another whether all were finite.
// |R| > r_max, stored, exactly when |R| - r_max is above 0 (a difference of two floats
// never rounds to 0); a NaN or an infinity clears its lane's finite mask.
struct LaneResult {
    __m128 largest = _mm_setzero_ps();
    __m128 finite = _mm_castsi128_ps(_mm_set1_epi32(-1));
};

[[gnu::always_inline]] inline void take_residuals(LaneResult& result, __m128 residual,
                                                  __m128 inside) {
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 size = _mm_and_ps(_mm_and_ps(residual, magnitude), inside);
    result.finite = _mm_and_ps(result.finite, _mm_cmple_ps(size, _mm_set1_ps(FLT_MAX)));
    result.largest = _mm_max_ps(size, result.largest);  // the second operand for a NaN
}

SweepResult sweep_result(const LaneResult& lanes) {
    SweepResult result;
    alignas(16) float largest[4];
    _mm_store_ps(largest, lanes.largest);
    for (const float lane : largest)
        result.largest_residual = std::max(result.largest_residual, lane);
    result.residuals_finite = _mm_movemask_ps(lanes.finite) == 0xf;
    return result;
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

// The same operations four lanes to a register: the same bits.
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

template <bool Weighted>
struct RelaxSse2 {
    using Lanes = LaneResult;
    [[gnu::always_inline]] void operator()(Skewed& relaxed, const Skewed& previous,
                                           const SweepState& s, int d, int first, int last,
                                           LaneResult& result) const {
        relax_diagonal_sse2<Weighted>(relaxed, previous, s, d, first, last, result);
    }
    static SweepResult result(const LaneResult& lanes) { return sweep_result(lanes); }
};

template <bool Weighted>
struct RelaxAvx {
    using Lanes = LaneResult;
    [[gnu::target("avx")]] void operator()(Skewed& relaxed, const Skewed& previous,
                                           const SweepState& s, int d, int first, int last,
                                           LaneResult& result) const {
        relax_diagonal_avx<Weighted>(relaxed, previous, s, d, first, last, result);
    }
    static SweepResult result(const LaneResult& lanes) { return sweep_result(lanes); }
};

template <bool Weighted>
[[gnu::flatten]] void sweep_pair_sse2_of(SweepState& s, int current, int n, int m,
                                         SweepResult& first, SweepResult& second) {
    sweep_pair_body(RelaxSse2<Weighted>{}, s, current, n, m, first, second);
}

template <bool Weighted>
[[gnu::target("avx"), gnu::flatten]] void sweep_pair_avx_of(SweepState& s, int current, int n,
                                                            int m, SweepResult& first,
                                                            SweepResult& second) {
    sweep_pair_body(RelaxAvx<Weighted>{}, s, current, n, m, first, second);
}

}  // namespace

void sweep_pair_sse2(SweepState& s, int current, int n, int m, bool weighted, SweepResult& first,
                     SweepResult& second) {
    if (weighted)
        return sweep_pair_sse2_of<true>(s, current, n, m, first, second);
    sweep_pair_sse2_of<false>(s, current, n, m, first, second);
}

void sweep_pair_avx(SweepState& s, int current, int n, int m, bool weighted, SweepResult& first,
                    SweepResult& second) {
    if (weighted)
        return sweep_pair_avx_of<true>(s, current, n, m, first, second);
    sweep_pair_avx_of<false>(s, current, n, m, first, second);
}
#endif
