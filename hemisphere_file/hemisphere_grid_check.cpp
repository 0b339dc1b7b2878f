// The rules a companion's record keeps: rows from the north to the equator, columns evenly
// round the circle from longitude 0, every value a number, heights of the 500 hPa surface.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hemisphere_file/hemisphere_file.h"
#include "model_grid/analysis_name.h"
#include "model_grid/height_bounds.h"

namespace {

// Positions agree to a millionth of the step between them.
bool near(double a, double b, double step) {
    // The inner floor of 1e-6 keeps the tolerance above zero when the step is zero or tiny. A step
    // of 2.5 allows a difference of 2.5e-6. A NaN on either side compares false, so it is never
    // near.
    return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(step), 1e-6);
}

std::string degrees(double value) {
    char text[32];
    // %g keeps six significant digits, so 87.5000001 is shown as 87.5 in a refusal.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool evenly_spaced(const std::vector<double>& values) {
    // Needs at least two values, which hemisphere_fault makes sure of before any caller here runs.
    // Every later gap is held to this first one, not to its neighbour, so small differences cannot
    // creep along the rows. Two values alone always count as even.
    const double step = values[1] - values[0];
    for (size_t k = 2; k < values.size(); ++k)
        if (!near(values[k] - values[k - 1], step, step))
            return false;
    return true;
}

bool regular_latitudes(const std::vector<double>& lat) {
    return near(lat.front(), 90, lat[0] - lat[1]) && near(lat.back(), 0, lat[0] - lat[1]) &&
           evenly_spaced(lat);
}

std::optional<std::string> latitude_fault(const std::vector<double>& lat) {
    for (size_t k = 0; k < lat.size(); ++k) {
        // The finite test comes first because a NaN would pass both range comparisons.
        if (!std::isfinite(lat[k]) || lat[k] < 0 || lat[k] > 90)
            return "latitude " + degrees(lat[k]) + " lies outside 0 to 90 N";
        // Written as a negated "less than", so two equal latitudes are refused too. The spacing
        // tests below rely on these gaps being positive.
        if (k > 0 && !(lat[k] < lat[k - 1]))
            return std::string("the latitudes do not decrease from the north to the equator");
    }
    if (regular_latitudes(lat))
        return std::nullopt;
    // Even rows that miss 90 or 0 stop here and never reach the Gaussian tests: 88.75 to 1.25 in
    // steps of 2.5 is refused, though each end lies within a row of its limit.
    if (evenly_spaced(lat))
        return "the latitudes run from " + degrees(lat.front()) + " to " + degrees(lat.back()) +
               " N, not from 90 N to the equator";
    // The northern rows of a Gaussian grid: the first within a row's spacing of the pole,
    // the last within one of the equator.
    const size_t n = lat.size();
    // First rows at 88 and 85 pass, being 2 short of the pole with a spacing of 3; rows at 86 and
    // 83 are 4 short and fail.
    if (90 - lat[0] >= lat[0] - lat[1])
        return "the latitudes start at " + degrees(lat[0]) +
               " N, more than a row's spacing short of the pole";
    if (lat[n - 1] >= lat[n - 2] - lat[n - 1])
        return "the latitudes end at " + degrees(lat[n - 1]) +
               " N, more than a row's spacing short of the equator";
    return std::nullopt;
}

std::optional<std::string> longitude_fault(const std::vector<double>& lon) {
    // The step follows from the count, so the circle must not be closed by a repeated column. 144
    // columns give 2.5 and end at 357.5; adding 360 as a 145th makes the step about 2.483, and the
    // second column at 2.5 is refused.
    const double step = 360.0 / double(lon.size());
    for (size_t k = 0; k < lon.size(); ++k)
        if (!std::isfinite(lon[k]) || !near(lon[k], double(k) * step, step))
            return "the longitudes are not " + std::to_string(lon.size()) +
                   " evenly spaced from 0 round the circle (longitude " + std::to_string(k + 1) +
                   " is " + degrees(lon[k]) + ", not " + degrees(double(k) * step) + ")";
    return std::nullopt;
}

std::optional<std::string> value_fault(const std::vector<double>& values, const char* name,
                                       bool height) {
    size_t not_numbers = 0;
    // Empty values leave these limits untouched and give no fault, which is how absent winds pass.
    double low = INFINITY, high = -INFINITY;
    for (const double v : values) {
        if (!std::isfinite(v)) {
            ++not_numbers;
            continue;
        }
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Reported before the range, since low and high cover only the finite values.
    if (not_numbers > 0)
        return std::string("the ") + name + " is missing (not a number) at " +
               std::to_string(not_numbers) + (not_numbers == 1 ? " point" : " points");
    if (height && (low < LOWEST_500_HPA_HEIGHT_M || high > HIGHEST_500_HPA_HEIGHT_M))
        return "the heights run from " + degrees(low) + " to " + degrees(high) +
               " m, not heights of the 500 hPa surface (" +
               std::to_string(int(LOWEST_500_HPA_HEIGHT_M)) + " to " +
               std::to_string(int(HIGHEST_500_HPA_HEIGHT_M)) + " m)";
    return std::nullopt;
}

}  // namespace

// Returns the first fault found, or nullopt for a record that keeps the rules. The order matters:
// the sizes are settled before the helpers index the arrays.
std::optional<std::string> hemisphere_fault(const HemisphereAnalysis& a) {
    const size_t rows = a.latitudes_deg.size(), columns = a.longitudes_deg.size();
    if (rows < 2 || columns < 2)
        return "the grid of " + std::to_string(rows) + " latitudes and " + std::to_string(columns) +
               " longitudes has fewer than 2 of either";
    // Dividing the limit instead of multiplying the counts avoids an overflow, so the product
    // taken below is known to fit.
    if (rows > MAX_HEMISPHERE_POINTS / columns)
        return "the grid of " + std::to_string(rows) + " x " + std::to_string(columns) +
               " points is larger than the " + std::to_string(MAX_HEMISPHERE_POINTS) +
               " INGEST reads";
    if (auto fault = latitude_fault(a.latitudes_deg))
        return fault;
    if (auto fault = longitude_fault(a.longitudes_deg))
        return fault;
    const size_t points = rows * columns;
    if (a.height_m.size() != points)
        return "the height holds " + std::to_string(a.height_m.size()) + " values for " +
               std::to_string(points) + " points";
    // Winds are optional, but only as a pair: both empty, or both with one value per point.
    if (a.u_ms.size() != a.v_ms.size() || (!a.u_ms.empty() && a.u_ms.size() != points))
        return "the winds hold " + std::to_string(a.u_ms.size()) + " and " +
               std::to_string(a.v_ms.size()) + " values for " + std::to_string(points) + " points";
    if (auto fault = value_fault(a.height_m, "height", true))
        return fault;
    if (auto fault = value_fault(a.u_ms, "eastward wind", false))
        return fault;
    if (auto fault = value_fault(a.v_ms, "northward wind", false))
        return fault;
    // The month is tested first, so days_in_month is only asked about months 1 to 12.
    if (a.month < 1 || a.month > 12 || a.day < 1 ||
        a.day > days_in_month(a.month, is_leap_year(a.year)) || a.hour < 0 || a.hour > 23 ||
        a.year < 1)
        return "the valid time " + std::to_string(a.year) + "-" + std::to_string(a.month) + "-" +
               std::to_string(a.day) + " " + std::to_string(a.hour) + " UTC is no date";
    return std::nullopt;
}

std::string hemisphere_grid_kind(const HemisphereAnalysis& a) {
    // Whatever is not regular is called gaussian, so the answer means something only for a record
    // hemisphere_fault has passed.
    return regular_latitudes(a.latitudes_deg) ? "regular" : "gaussian";
}
