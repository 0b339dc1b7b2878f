/*
 * Sorts station indices into a grid of square bins by a counting sort, so that the stations of one
 * bin lie side by side.
 */
#include "analysis/station_bins.h"

#include <algorithm>

StationBins bin_stations(const std::vector<Observation>& observations) {
    StationBins bins;
    // Zero columns and rows leave a search nothing to visit.
    if (observations.empty())
        return bins;
    double i_low = observations[0].i, i_high = i_low, j_low = observations[0].j, j_high = j_low;
    for (const Observation& o : observations) {
        i_low = std::min(i_low, o.i);
        i_high = std::max(i_high, o.i);
        j_low = std::min(j_low, o.j);
        j_high = std::max(j_high, o.j);
    }
    bins.size = std::max({1.0, (i_high - i_low) / 1024, (j_high - j_low) / 1024});
    bins.i0 = i_low;
    bins.j0 = j_low;
    // The extra bin takes stations on the high edge. At a span of 4096 the side is 4 and the cap
    // drops that bin, so bin_of clamps them into bin 1023.
    bins.columns = std::min(1024, static_cast<int>((i_high - i_low) / bins.size) + 1);
    bins.rows = std::min(1024, static_cast<int>((j_high - j_low) / bins.size) + 1);
    auto bin_of = [&](const Observation& o) {
        const int c =
            std::clamp(static_cast<int>((o.i - bins.i0) / bins.size), 0, bins.columns - 1);
        const int r = std::clamp(static_cast<int>((o.j - bins.j0) / bins.size), 0, bins.rows - 1);
        return static_cast<size_t>(r) * bins.columns + c;
    };
    const size_t count = static_cast<size_t>(bins.columns) * bins.rows;
    bins.start.assign(count + 1, 0);
    // Counts go one place up, so the running sum turns them into starts: bins of 2, 0 and 3
    // stations give 0, 2, 2, 5.
    for (const Observation& o : observations) ++bins.start[bin_of(o) + 1];
    for (size_t b = 0; b < count; ++b) bins.start[b + 1] += bins.start[b];
    // A copy advances during the filling, so start keeps each bin's first entry.
    std::vector<size_t> next(bins.start.begin(), bins.start.end() - 1);
    bins.stations.resize(observations.size());
    for (size_t k = 0; k < observations.size(); ++k)
        bins.stations[next[bin_of(observations[k])]++] = k;
    return bins;
}
