// The sweeps of the tendency solver (tendency_solver.h), over the tendency held by
// anti-diagonal.
//
// During a call the tendency and the terms of each point are held by anti-diagonal: point
// (i, j) at [i + j][j]. The points of one anti-diagonal do not depend on each other in a sweep
// (each reads its western and northern neighbours, on the diagonal before, after they are
// relaxed, and its eastern and southern ones, on the diagonal after, before), so a sweep that
// goes diagonal by diagonal gives every tendency of the sweep row by row to the bit, and the
// points of a diagonal lie side by side in memory, four to a vector of doubles. Each lane does
// the same double operations and the same roundings to float as one point alone, so the sweeps
// of every kind below give the same bits; the widest the processor has is used.
#pragma once

#include <array>

#include "model_grid/grid_field.h"

constexpr int SWEEP_LANES = 4;
constexpr int DIAGONALS = MAX_GRID_COLUMNS + MAX_GRID_ROWS + 2;   // i + j = 0 .. 46
constexpr int DIAGONAL_LENGTH = MAX_GRID_ROWS + 2 + SWEEP_LANES;  // j = 0 .. 21, then lanes
using Skewed = std::array<std::array<double, DIAGONAL_LENGTH>, DIAGONALS>;

// The tendency during a call is held in double: every value is a float widened, exactly, so
// the sweep reads its neighbours without converting them again and again; the field itself is
// written back once the call ends. Two of them: a sweep can start behind the one before it
// (see sweep_pair below). Lanes past the end of a diagonal read what is there and count for
// nothing, so nothing need be cleared.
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

// One point at a time, two lanes to a register, four lanes to a register.
enum class SweepKind { scalar, sse2, avx };

// Whether this build and this processor sweep that way.
bool sweeps_available(SweepKind kind);
// The widest kind available.
SweepKind widest_sweeps();

// Two sweeps over the interior of an n x m grid, the second behind the first: the first over
// s.chi[current] in place, the second from what the first left into s.chi[1 - current], each
// point's new value the one it would get had the first sweep ended before the second began.
// weighted: the flux form's weights apply. The kind must be available.
void sweep_pair(SweepKind kind, SweepState& s, int current, int n, int m, bool weighted,
                SweepResult& first, SweepResult& second);
