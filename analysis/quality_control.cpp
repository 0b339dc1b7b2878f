/*
 * Screens reports by position, grid extent and height, then rejects the station that departs most
 * from its neighbours, round after round, until none departs too far. Screening fills the list of
 * used reports; observations, alive flags and neighbour sums follow that list's index, so it stays
 * unchanged while the rounds run. A round judges the stations still alive from the running sums
 * or, where these are too thin, from a wider search through the bins. Survivors and their sums are
 * packed together at the end.
 */
#include "analysis/quality_control.h"

#include <cmath>
#include <cstdio>

#include "analysis/station_bins.h"

namespace {

std::string metres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f m", value);
    return text;
}

// The value a station's neighbours give its place, and how far afield they were looked for.
struct Judgement {
    bool judged = false;
    double estimate = 0;  // m
    int scale = 1;        // the neighbourhood's length scale in units of the first pass's
};

// The first-pass sums answer at once when they hold enough weight; otherwise each widening sums
// the neighbourhood afresh, stopping at the first scale with enough. With two widenings and a
// sums.kappa of 5, the searches use kappa 20 and then 80.
Judgement judge(size_t k, const std::vector<Observation>& observations, const StationBins& bins,
                const std::vector<bool>& alive, const NeighbourSums& sums,
                const QualityLimits& limits) {
    if (sums.weights[k] >= limits.min_neighbour_weight) {
        return {true, sums.weighted_values[k] / sums.weights[k], 1};
    }
    const Observation& here = observations[k];
    int scale = 1;
    for (int widening = 0; widening < limits.widenings; ++widening) {
        scale *= 2;
        // kappa divides a squared distance, so doubling the length scale multiplies it by four.
        const double kappa = sums.kappa * scale * scale;
        double sum = 0, weights = 0;
        for_each_near(bins, observations, here.i, here.j, kappa, [&](size_t n, double w) {
            // The bins still hold the station itself and the rejected ones, so both are skipped
            // here.
            if (n != k && alive[n]) {
                sum += w * observations[n].value;
                weights += w;
            }
        });
        if (weights >= limits.min_neighbour_weight) {
            return {true, sum / weights, scale};
        }
    }
    return {};
}

// Places every report and leaves out the ones that cannot take part.
void screen_reports(const std::vector<StationReport>& reports, int columns, int rows,
                    const GridPlacer& to_grid, const QualityLimits& limits, QualityResult& result) {
    // The order of the tests decides where a report lands: one beyond the margin goes to outside
    // even when its height is missing.
    for (const StationReport& report : reports) {
        if (!report.position_known) {
            result.rejected.push_back(
                {report, "position '" + report.position_text + "' is not a number"});
            continue;
        }
        PlacedReport placed{report, 0, 0};
        to_grid(report.latitude, report.longitude_west, placed.i, placed.j);
        const double m = limits.outside_margin;
        // Written as a negated range so that a NaN coordinate also counts as outside. With 10
        // columns and a margin of 2, i may run from -1 to 12, ends included.
        if (!(placed.i >= 1 - m && placed.i <= columns + m && placed.j >= 1 - m &&
              placed.j <= rows + m)) {
            result.outside.push_back(report);
            continue;
        }
        if (!report.height_m) {
            result.rejected.push_back(
                {report, "height '" + report.height_text + "' is not a number"});
            continue;
        }
        if (!(*report.height_m >= limits.min_height_m && *report.height_m <= limits.max_height_m)) {
            result.rejected.push_back({report, "height " + metres(*report.height_m) +
                                                   " is outside " + metres(limits.min_height_m) +
                                                   " .. " + metres(limits.max_height_m)});
            continue;
        }
        result.used.push_back(placed);
    }
}

}  // namespace

// Each report passed in must have a height, as it is read without a check; screening ensures that.
// Entry k of the result belongs to entry k of used.
std::vector<Observation> observations_of(const std::vector<PlacedReport>& used) {
    std::vector<Observation> observations;
    observations.reserve(used.size());
    for (const PlacedReport& placed : used) {
        observations.push_back({placed.i, placed.j, *placed.report.height_m});
    }
    return observations;
}

QualityResult quality_control(const std::vector<StationReport>& reports, int columns, int rows,
                              const GridPlacer& to_grid, const AnalysisParameters& parameters,
                              const QualityLimits& limits) {
    QualityResult result;
    screen_reports(reports, columns, rows, to_grid, limits, result);

    const std::vector<Observation> observations = observations_of(result.used);
    NeighbourSums sums = neighbour_sums(observations, parameters.c);
    const StationBins bins = bin_stations(observations);
    std::vector<bool> alive(observations.size(), true);
    for (;;) {
        size_t worst = observations.size();
        double worst_ratio = 0, worst_departure = 0;
        Judgement worst_judgement;
        // Counted anew each round, so the final figures come from the last round, which rejects no
        // station.
        result.judged_wider = 0;
        result.unjudged = 0;
        for (size_t k = 0; k < observations.size(); ++k) {
            if (!alive[k]) {
                continue;
            }
            Judgement judgement = judge(k, observations, bins, alive, sums, limits);
            if (!judgement.judged) {
                ++result.unjudged;
                continue;
            }
            if (judgement.scale > 1) {
                ++result.judged_wider;
            }
            const double allowed = limits.max_departure_m * judgement.scale;
            const double departure = std::fabs(observations[k].value - judgement.estimate);
            // Departures are compared relative to their allowance: with 200 m allowed at scale 1,
            // 500 m off there (2.5) outranks 900 m off at scale 4 (900 / 800 = 1.125). Equal
            // ratios keep the earlier station.
            if (departure > allowed && departure / allowed > worst_ratio) {
                worst = k;
                worst_ratio = departure / allowed;
                worst_departure = departure;
                worst_judgement = judgement;
            }
        }
        // No station exceeded its allowance. Any other round rejects one, so the loop ends.
        if (worst == observations.size()) {
            break;
        }
        const StationReport& bad = result.used[worst].report;
        std::string reason =
            worst_judgement.scale == 1
                ? "height " + metres(*bad.height_m) + " disagrees with its neighbours (" +
                      metres(worst_judgement.estimate) + " from the first pass, " +
                      metres(worst_departure) + " apart)"
                : "height " + metres(*bad.height_m) + " disagrees with the wider neighbourhood (" +
                      metres(worst_judgement.estimate) + " from the first pass at " +
                      std::to_string(worst_judgement.scale) + " x its distance scale, " +
                      metres(worst_departure) + " apart, more than " +
                      metres(limits.max_departure_m * worst_judgement.scale) + ")";
        result.rejected.push_back({bad, reason});
        // Flag and sums change together: the first-pass judgement reads the sums, the wider one
        // the flags.
        alive[worst] = false;
        take_out_of_sums(sums, observations, bins, worst);
    }

    std::vector<PlacedReport> kept;
    result.used_sums.kappa = sums.kappa;
    result.used_sums.every_pair = sums.every_pair;
    for (size_t k = 0; k < observations.size(); ++k) {
        if (alive[k]) {
            kept.push_back(result.used[k]);
            result.used_sums.weighted_values.push_back(sums.weighted_values[k]);
            result.used_sums.weights.push_back(sums.weights[k]);
        }
    }
    result.used = std::move(kept);
    return result;
}
