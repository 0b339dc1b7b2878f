// The start of the hemispheric model from an analysis: the winds or the heights, a run of
// zero length, and the analyses and settings it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/hemisphere/hemisphere_cases.h"
#include "tests/support/expect_error.h"

namespace {

// A 2.5 degree analysis 90..0 N, 144 columns, of the solid-body rotation of the
// Rossby-Haurwitz case with a wave on it; with the winds when asked for.
HemisphereAnalysis analysis_2p5(bool winds) {
    // Heights and winds are stored row by row from the pole, with longitude running fastest, so
    // point (row k, column j) is element 144 k + j of 37 x 144 = 5328. The refusal cases below
    // pick their bad elements by this rule.
    HemisphereAnalysis a;
    for (int k = 0; k <= 36; ++k) a.latitudes_deg.push_back(90 - 2.5 * k);
    // The last column is 357.5 E: the circle is closed without repeating 0 as 360.
    for (int j = 0; j < 144; ++j) a.longitudes_deg.push_back(2.5 * j);
    for (const double lat : a.latitudes_deg)
        for (const double lon : a.longitudes_deg) {
            const double phi = lat * M_PI / 180, lambda = lon * M_PI / 180;
            // The height falls from 5500 m at the equator to 4500 m at the pole. The wave 3 term
            // is zero on both of those rows, so the 144 values at the pole agree with each other.
            a.height_m.push_back(5500 - 1000 * std::sin(phi) * std::sin(phi) +
                                 60 * std::cos(phi) * std::sin(2 * phi) * std::cos(3 * lambda));
            // Without winds both arrays stay empty. The winds given are the rotation alone,
            // without the wave the heights carry, so the two kinds of start lead to different
            // flows.
            if (winds) {
                a.u_ms.push_back(TEST_RADIUS * RH_RATE * std::cos(phi));
                a.v_ms.push_back(0);
            }
        }
    return a;
}

const std::vector<grid_projection::LatLon> POINTS{{50, -100}, {35, -80}, {65, -150}, {25, -60}};

TEST(HemisphereStart, ARunOfZeroLengthChangesNoHeight) {
    if (!hemisphere_model_available())
        GTEST_SKIP() << "no hemispheric model in this build";
    for (const bool winds : {false, true}) {
        HemisphereModel model = start_hemisphere_model(analysis_2p5(winds), HemisphereSettings{});
        // Compared exactly, with no tolerance: before the first step the change from the start
        // must be zero, not merely small.
        for (const double change : sample_hemisphere_model(model, POINTS).height_change_m)
            EXPECT_EQ(change, 0.0);
        // 12 h is 24 of the default 1800 s steps.
        advance_hemisphere_model(model, 12);
        EXPECT_EQ(model.forecast_hour, 12);
        double moved = 0;
        for (const double change : sample_hemisphere_model(model, POINTS).height_change_m)
            moved = std::max(moved, std::abs(change));
        // The winds describe a solid-body rotation, which is a steady flow, so any movement at all
        // is enough there. The wave in the heights has to move some point by more than 1 m.
        EXPECT_GT(moved, winds ? 0.0 : 1.0) << "winds " << winds;
    }
}

// The winds of a solid-body rotation give its streamfunction, -a^2 w mu: the mode (1, 0) alone.
TEST(HemisphereStart, StreamfunctionOfTheWinds) {
    if (!hemisphere_model_available())
        GTEST_SKIP() << "no hemispheric model in this build";
    const HemisphereModel model = start_hemisphere_model(analysis_2p5(true), HemisphereSettings{});
    const std::size_t rotation = mode_index(model.modes, 1, 0);
    // -a^2 w mu = c P(1, 0) with P(1, 0) = sqrt(3/2) mu.
    const double expected = -TEST_RADIUS * TEST_RADIUS * RH_RATE / std::sqrt(1.5);
    // The tolerance is relative, a thousandth of the coefficient, because the 2.5 degree rows are
    // not the model's Gaussian rows.
    EXPECT_NEAR(model.psi_start[rotation].real(), expected, 1e-3 * std::abs(expected));
    for (std::size_t c = 0; c < model.psi_start.size(); ++c) {
        if (c != rotation) {
            // The wave 3 of the analysis heights would show up in these modes if the
            // streamfunction came from the heights instead of the winds.
            EXPECT_LT(std::abs(model.psi_start[c]), 1e-3 * std::abs(expected));
        }
    }
}

TEST(HemisphereStart, RefusesUnusableAnalysesAndSettings) {
    if (!hemisphere_model_available())
        GTEST_SKIP() << "no hemispheric model in this build";
    struct Case {
        // Takes both arguments by reference, so that a case can spoil either the analysis or the
        // settings.
        std::function<void(HemisphereAnalysis&, HemisphereSettings&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](HemisphereAnalysis& a, HemisphereSettings&) { a.latitudes_deg.resize(1); },
         "hemispheric analysis: it has 1 rows, at least 2 are needed"},
        {[](HemisphereAnalysis& a, HemisphereSettings&) { a.latitudes_deg[3] = 95; },
         "hemispheric analysis: the latitudes must decrease from the north to the equator within "
         "90..0 N"},
        {[](HemisphereAnalysis& a, HemisphereSettings&) {
             // Rows and heights are cut together so that their counts still agree and only the
             // coverage is wrong: the 20th row is at 90 - 19 x 2.5 = 42.5 N.
             a.latitudes_deg.resize(20);
             a.height_m.resize(20 * 144);
         },
         "hemispheric analysis: its rows 90..42.5 N do not reach the pole and the equator"},
        {[](HemisphereAnalysis& a, HemisphereSettings&) { a.longitudes_deg.pop_back(); },
         "hemispheric analysis: the longitudes must start at 0 and run evenly eastward round the "
         "whole circle"},
        {[](HemisphereAnalysis& a, HemisphereSettings&) { a.height_m.pop_back(); },
         "hemispheric analysis: 5327 heights for 37 x 144 points"},
        {[](HemisphereAnalysis& a, HemisphereSettings&) { a.u_ms.assign(5328, 0); },
         "hemispheric analysis: 5328 eastward and 0 northward winds for 37 x 144 points"},
        {[](HemisphereAnalysis& a, HemisphereSettings&) {
             // Element 145 = 144 x 1 + 1 is the second row and second column, 87.5 N 2.5 E.
             a.height_m[145] = std::numeric_limits<double>::quiet_NaN();
         },
         "hemispheric analysis: height nan m at 87.5 N 2.5 E is not a 500 hPa height"},
        {[](HemisphereAnalysis& a, HemisphereSettings&) { a.height_m[0] = 55000; },
         "hemispheric analysis: height 55000 m at 90 N 0 E is not a 500 hPa height"},
        {[](HemisphereAnalysis& a, HemisphereSettings&) {
             // Both winds are complete here, so the count check passes and the bad value is
             // reached. Element 5327 = 144 x 36 + 143 is the last point, 0 N 357.5 E.
             a.u_ms.assign(5328, 10);
             a.v_ms.assign(5328, 0);
             a.v_ms[5327] = 9999;
         },
         "hemispheric analysis: wind 9999 m s-1 at 0 N 357.5 E is not a 500 hPa wind"},
        {[](HemisphereAnalysis&, HemisphereSettings& s) { s.truncation = 0; },
         "hemispheric model: truncation 0 is outside 1..170"},
        {[](HemisphereAnalysis&, HemisphereSettings& s) { s.time_step_s = 700; },
         "hemispheric model: time step 700 s is not a whole divisor of an hour"},
        {[](HemisphereAnalysis&, HemisphereSettings& s) { s.balance_latitude_deg = 0; },
         "hemispheric model: balance latitude 0 is outside 0..60 N"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh valid analysis without winds and default settings, so its
        // own change is the only thing wrong.
        HemisphereAnalysis analysis = analysis_2p5(false);
        HemisphereSettings settings;
        c.change(analysis, settings);
        expect_error<std::invalid_argument>([&] { start_hemisphere_model(analysis, settings); },
                                            c.message);
    }
    // The model itself starts normally; only the length of the run is refused, as 0.3 h is 1080 s,
    // or 0.6 of a step.
    HemisphereModel model = start_hemisphere_model(analysis_2p5(false), HemisphereSettings{});
    expect_error<std::invalid_argument>(
        [&] { advance_hemisphere_model(model, 0.3); },
        "hemispheric model: 0.3 h is not a whole number of its 1800 s time steps");
}

// Runs only in the builds where the other tests of this suite skip themselves. The analysis passed
// is a valid one, which leaves the build as the only reason to refuse.
TEST(HemisphereStart, ABuildWithoutKissFftSaysSo) {
    if (hemisphere_model_available())
        GTEST_SKIP() << "this build has the hemispheric model";
    expect_error<std::invalid_argument>(
        [] { start_hemisphere_model(analysis_2p5(false), HemisphereSettings{}); },
        "this build has no hemispheric model: it needs KISS FFT (libkissfft-dev)");
}

}  // namespace
