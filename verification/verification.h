// A verification: the analyses in time order, and for every pair of an initial analysis and
// one valid 12, 24 or 36 hours later, the scores of the forecast and of persistence.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "verification/analysis_file.h"
#include "verification/scores.h"

constexpr int LEADS[] = {12, 24, 36};  // h, the forecast maps that are scored

enum RegionIndex { INTERIOR = 0, CORE = 1 };

struct PairScores {
    int lead_hours = 0;
    size_t initial = 0;                      // index into Verification::analyses
    size_t verifying = 0;                    // the analysis valid lead_hours later
    std::array<MapScores, 2> forecast{};     // by RegionIndex
    std::array<MapScores, 2> persistence{};  // the initial height analysis kept unchanged
    bool in_means = true;  // false: starts from or verifies at a time left out of the means
};

// The forecast won: a smaller RMS error over the interior than persistence.
bool forecast_won(const PairScores& pair);

struct Verification {
    std::vector<AnalysisFile> analyses;  // in time order
    std::vector<PairScores> pairs;       // by initial time, then lead
    std::array<ScoreRegion, 2> regions{};
    GridPoints left_out;  // out of every score: filled in some analysis, or named by --mask
    int columns = 0;
    int rows = 0;
    std::string scheme = "classic";  // the forecast's scheme, as scheme_summary() names it
    bool hemisphere = false;         // the hemispheric model's forecasts (--domain hemisphere)
};

// Means over the pairs of one lead that count in the means.
struct LeadMeans {
    int lead_hours = 0;
    int pairs = 0;
    std::array<MapScores, 2> forecast{};
    std::array<MapScores, 2> persistence{};
    int forecast_won_rms = 0;  // pairs where the forecast's interior RMS is the smaller
    int forecast_won_s1 = 0;   // pairs where the forecast's interior S1 is the smaller
};

std::vector<LeadMeans> lead_means(const Verification& verification);
