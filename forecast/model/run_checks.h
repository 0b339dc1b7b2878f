// Checks of a run's health, for both schemes: the leapfrog's computational mode and heights
// beyond what the 500 hPa surface ever reaches. They only watch: nothing of the run changes.
//
// The computational mode is an oscillation between odd and even steps. Its amplitude at a
// point is taken from four consecutive levels as |phi(n+1) - 3 phi(n) + 3 phi(n-1) - phi(n-2)|
// / 8, which is exactly the amplitude of a pure odd/even oscillation and nearly 0 for the
// physical evolution (a 100 m wave passing in a day gives 0.2 m with a step of an hour). The
// largest amplitude over the interior in the last 6 steps is compared with 10 m: about the
// error of a 500 hPa height analysis, so an oscillation above it is noise a forecaster would
// see on the maps.
//
// The heights are compared, at every step, with 4600 and 6100 m: beyond the extremes observed
// at 500 hPa (the deepest polar lows reach about 4700 m, the strongest subtropical highs about
// 6000 m), so a forecast outside them has left the atmosphere, whether it blows up or drifts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model_grid/grid_field.h"

struct ModelGrid;

constexpr double COMPUTATIONAL_MODE_LIMIT_M = 10.0;    // m, about the analysis error at 500 hPa
constexpr int COMPUTATIONAL_MODE_STEPS = 6;            // the last steps watched
constexpr double LOWEST_PLAUSIBLE_HEIGHT_M = 4600.0;   // m
constexpr double HIGHEST_PLAUSIBLE_HEIGHT_M = 6100.0;  // m

struct RunChecks {
    GridField before_previous{};  // geopotential of step n - 2 (m2 s-2)
    int levels_seen = 0;          // steps whose levels have been taken in
    // m, the largest amplitude of each of the last steps, as a ring (no allocation in a run)
    std::array<float, COMPUTATIONAL_MODE_STEPS> mode_amplitudes{};
    int amplitudes_seen = 0;
    float lowest_height = 0;   // m, the lowest height of any step
    float highest_height = 0;  // m, the highest
    float lowest_hour = 0;     // h, when the lowest was seen
    float highest_hour = 0;
    int lowest_i = 0, lowest_j = 0, highest_i = 0, highest_j = 0;
    bool heights_seen = false;
};

// Takes in the levels after a step (level 1 = step n - 1, 2 = n, 3 = n + 1, before the shift)
// and the hour reached.
void check_step(RunChecks& checks, const ModelGrid& grid, float forecast_hour);

// The largest odd/even amplitude of the last steps (m), 0 before four levels are seen.
float computational_mode_amplitude(const RunChecks& checks);

// The warnings of the run so far, one line each ("computational mode: ...", "heights: ...");
// empty when all is well.
std::vector<std::string> run_warnings(const RunChecks& checks);
