// A KOVRA model input file ("*.50R") made from an analysis: 161 records of 100 bytes, each
// 25 little-endian IEEE single values (one grid row of 25 columns).
//
// Records 1-20 heights (m), 21-40 Coriolis parameter (s^-1), 41-60 map factor, 61-100 zero,
// 101-120 the height change of the 12 hours before (m), 121-140 the balance heights (m),
// 141-160 zero, 161 field 1 the packed objective-analysis parameters (whole part C, first
// decimal ten times the gain), the rest of record 161 zero.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "eta_analysis.h"

constexpr int MODEL_RECORD_BYTES = 100;
constexpr int MODEL_RECORD_COUNT = 161;
constexpr float MISSING_INPUT_VALUE = -99.0f;

// One field of the model grid, [j - 1][i - 1], j = 1..20 north to south, i = 1..25.
using ModelField = std::array<std::array<float, 25>, 20>;

struct SampleInput {
    ModelField height_m{};
    ModelField coriolis_per_s{};
    ModelField map_factor{};
    float analysis_parameters = 0.0f;  // record 161 field 1
};

// Heights by bilinear interpolation in grid-6 coordinates; Coriolis and map factor from the
// projection at each model point's latitude.
SampleInput sample_from_eta(const EtaAnalysis& eta);

// The file's bytes; the blocks without data are filled as described above (missing -99 for
// the earlier height change and the balance heights, 0 elsewhere).
std::vector<uint8_t> model_input_bytes(const SampleInput& sample);
