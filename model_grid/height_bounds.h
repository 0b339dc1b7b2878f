// The range of 500 hPa heights a grid may hold, for every program that reads or makes one.
//
// Observed 500 hPa heights lie between about 4,500 m (the deepest polar lows of winter) and
// about 6,100 m (subtropical highs); the analyses bundled with the suite run from 4,826 to
// 5,926 m. The bounds lie a thousand metres outside that, so no real analysis comes near
// them, while a field in other units (geopotential in m2 s-2, heights in dam or feet), of
// another level, or a damaged value (1e30, a fill value) falls outside.
//
// INGEST refuses a decoded field outside LOWEST_500_HPA_HEIGHT_M .. HIGHEST_500_HPA_HEIGHT_M.
// The model has always taken initial heights from LOWEST_INITIAL_HEIGHT_M up, and files made
// for it may hold heights between that and 3,500 m (an old file, a test case), so its floor
// stays; above, it takes what INGEST takes. -99 (MISSING_VALUE) and values that are not
// finite numbers are never heights.
#pragma once

#include <cmath>

#include "model_grid/input_file.h"

constexpr double LOWEST_500_HPA_HEIGHT_M = 3500;    // m, the lowest height a decoded field holds
constexpr double HIGHEST_500_HPA_HEIGHT_M = 7000;   // m, the highest height any grid holds
constexpr float LOWEST_INITIAL_HEIGHT_M = 2500.0f;  // m, the lowest initial height of the model

// Whether the model takes height as an initial height: a finite number from
// LOWEST_INITIAL_HEIGHT_M to HIGHEST_500_HPA_HEIGHT_M, and not MISSING_VALUE.
inline bool usable_initial_height(float height) {
    return std::isfinite(height) && height != MISSING_VALUE && height >= LOWEST_INITIAL_HEIGHT_M &&
           double(height) <= HIGHEST_500_HPA_HEIGHT_M;
}
