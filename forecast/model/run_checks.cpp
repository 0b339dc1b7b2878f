/*
 * Gathers running statistics of a forecast and turns them into warning lines. After each step
 * check_step combines four successive levels into an oscillation amplitude and updates the height
 * extremes with their place and hour. run_warnings only reads what has been gathered, so calling
 * it changes nothing. A RunChecks must follow a single run step by step, because it carries one
 * level over from call to call.
 */
#include "forecast/model/run_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "forecast/model/grid.h"

void check_step(RunChecks& checks, const ModelGrid& grid, float forecast_hour) {
    const int n = grid.grid_columns;
    const int m = grid.grid_rows;
    const GridField& older = grid.geopotential[LEVEL_PREVIOUS];
    const GridField& middle = grid.geopotential[LEVEL_CURRENT];
    const GridField& newer = grid.geopotential[LEVEL_NEXT];
    const double g = GRAVITY;

    if (checks.levels_seen >= 2) {  // four distinct levels: from the third step on
        float largest = 0;
        for (int j = 2; j <= m - 1; ++j) {
            for (int i = 2; i <= n - 1; ++i) {
                const double third = ((double(newer(i, j)) - 3.0 * double(middle(i, j))) +
                                      3.0 * double(older(i, j))) -
                                     double(checks.before_previous(i, j));
                largest = std::max(largest, float(std::fabs(third) / 8.0 / g));
            }
        }
        // The ring keeps the newest six amplitudes: the seventh has index 6 % 6 = 0 and overwrites
        // the first.
        checks.mode_amplitudes[size_t(checks.amplitudes_seen % COMPUTATIONAL_MODE_STEPS)] = largest;
        ++checks.amplitudes_seen;
    }
    // Must come after the amplitude loop, which still needs the old copy; this step's level n - 1
    // is the next step's n - 2.
    checks.before_previous = older;
    ++checks.levels_seen;

    for (int j = 1; j <= m; ++j) {
        for (int i = 1; i <= n; ++i) {
            const float height = float(double(newer(i, j)) / g);
            // Without heights_seen the initial 0 would remain the lowest height for good. An equal
            // height leaves the earlier hour and point in place.
            if (!checks.heights_seen || !(height >= checks.lowest_height)) {
                checks.lowest_height = height;
                checks.lowest_hour = forecast_hour;
                checks.lowest_i = i;
                checks.lowest_j = j;
            }
            if (!checks.heights_seen || !(height <= checks.highest_height)) {
                checks.highest_height = height;
                checks.highest_hour = forecast_hour;
                checks.highest_i = i;
                checks.highest_j = j;
            }
            checks.heights_seen = true;
        }
    }
}

float computational_mode_amplitude(const RunChecks& checks) {
    float largest = 0;
    // Slots not yet filled hold 0 and cannot raise the maximum.
    for (float a : checks.mode_amplitudes) largest = std::max(largest, a);
    return largest;
}

namespace {

// Every argument travels as a double, so counts and grid indices need %.0f, not %d; text beyond
// 159 characters is cut.
std::string formatted(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

}  // namespace

std::vector<std::string> run_warnings(const RunChecks& checks) {
    std::vector<std::string> lines;
    const float mode = computational_mode_amplitude(checks);
    if (!(mode <= COMPUTATIONAL_MODE_LIMIT_M)) {
        lines.push_back(
            formatted("computational mode: the odd/even-step oscillation reaches "
                      "%.1f m in the last %.0f steps (more than %.0f m)",
                      mode, COMPUTATIONAL_MODE_STEPS, COMPUTATIONAL_MODE_LIMIT_M));
    }
    // Before the first step the lowest height is still 0, which would pass for a height below the
    // limit.
    if (checks.heights_seen && !(checks.lowest_height >= LOWEST_PLAUSIBLE_HEIGHT_M)) {
        lines.push_back("heights: " +
                        formatted("%.0f m at grid point (%.0f, %.0f) at hour %.1f",
                                  checks.lowest_height, checks.lowest_i, checks.lowest_j,
                                  checks.lowest_hour) +
                        formatted(", below the plausible %.0f m", LOWEST_PLAUSIBLE_HEIGHT_M));
    }
    if (checks.heights_seen && !(checks.highest_height <= HIGHEST_PLAUSIBLE_HEIGHT_M)) {
        lines.push_back("heights: " +
                        formatted("%.0f m at grid point (%.0f, %.0f) at hour %.1f",
                                  checks.highest_height, checks.highest_i, checks.highest_j,
                                  checks.highest_hour) +
                        formatted(", above the plausible %.0f m", HIGHEST_PLAUSIBLE_HEIGHT_M));
    }
    return lines;
}
