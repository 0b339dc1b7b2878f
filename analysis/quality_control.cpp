#include "quality_control.h"

#include <cmath>
#include <cstdio>

namespace {

std::string metres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f m", value);
    return text;
}

}  // namespace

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
    for (const StationReport& report : reports) {
        PlacedReport placed{report, 0, 0};
        to_grid(report.latitude, report.longitude_west, placed.i, placed.j);
        const double m = limits.outside_margin;
        if (!(placed.i >= 1 - m && placed.i <= columns + m && placed.j >= 1 - m &&
              placed.j <= rows + m)) {
            result.outside.push_back(report);
            continue;
        }
        if (!report.height_m) {
            result.rejected.push_back({report, "height '" + report.height_text +
                                                   "' is not a number"});
            continue;
        }
        if (*report.height_m < limits.min_height_m || *report.height_m > limits.max_height_m) {
            result.rejected.push_back(
                {report, "height " + metres(*report.height_m) + " is outside " +
                             metres(limits.min_height_m) + " .. " + metres(limits.max_height_m)});
            continue;
        }
        result.used.push_back(placed);
    }

    const double kappa0 = parameters.c;
    for (;;) {
        std::vector<Observation> observations = observations_of(result.used);
        int worst = -1;
        double worst_departure = limits.max_departure_m;
        double worst_estimate = 0;
        for (size_t k = 0; k < observations.size(); ++k) {
            // The weight the others give this station's place decides whether it can be judged.
            double weights = 0;
            for (size_t n = 0; n < observations.size(); ++n) {
                if (n != k) {
                    double di = observations[n].i - observations[k].i;
                    double dj = observations[n].j - observations[k].j;
                    weights += std::exp(-(di * di + dj * dj) / kappa0);
                }
            }
            double estimate = 0;
            if (weights < limits.min_neighbour_weight ||
                !first_pass_at(observations, observations[k].i, observations[k].j, kappa0,
                               static_cast<int>(k), estimate)) {
                continue;
            }
            double departure = std::fabs(observations[k].value - estimate);
            if (departure > worst_departure) {
                worst = static_cast<int>(k);
                worst_departure = departure;
                worst_estimate = estimate;
            }
        }
        if (worst < 0) {
            return result;
        }
        const StationReport& bad = result.used[worst].report;
        result.rejected.push_back(
            {bad, "height " + metres(*bad.height_m) + " disagrees with its neighbours (" +
                      metres(worst_estimate) + " from the first pass, " +
                      metres(worst_departure) + " apart)"});
        result.used.erase(result.used.begin() + worst);
    }
}
