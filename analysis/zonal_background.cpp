/*
 * Tabulates a smoothed height profile over latitude, then reads the background at the stations and
 * at the grid points from that one table. The table spans the latitudes of both, so all lookups
 * fall within it but for rounding. The grid must have at least one value, and station_latitudes
 * must match observations entry for entry.
 */
#include "analysis/zonal_background.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TABLE_STEP_DEG = 0.1;

struct LatitudeTable {
    double first_deg = 0;
    std::vector<double> values;

    double at(double latitude) const {
        // With first_deg 45.0, latitude 45.03 gives position 0.3, hence 0.7 of entry 0 plus 0.3 of
        // entry 1.
        double position = (latitude - first_deg) / TABLE_STEP_DEG;
        position = std::clamp(position, 0.0, static_cast<double>(values.size() - 1));
        size_t below = std::min(static_cast<size_t>(position), values.size() - 1);
        // At the last entry both indices coincide, so nothing is read past the end.
        size_t above = std::min(below + 1, values.size() - 1);
        double fraction = position - static_cast<double>(below);
        return (1 - fraction) * values[below] + fraction * values[above];
    }
};

}  // namespace

double latitude_band_deg(const AnalysisParameters& parameters, double grid_length_km,
                         double earth_radius_km) {
    const double km_per_degree = earth_radius_km * std::acos(-1.0) / 180.0;
    // For C = 5, 200 km grid lengths and a 6371 km radius: 447.2 / 111.2, about 4.0 degrees.
    return std::sqrt(static_cast<double>(parameters.c)) * grid_length_km / km_per_degree;
}

Background zonal_background(const std::vector<Observation>& observations,
                            const std::vector<double>& station_latitudes,
                            const GridValues& grid_latitudes, double band_deg) {
    double low = grid_latitudes.values.front(), high = low;
    for (double latitude : grid_latitudes.values) {
        low = std::min(low, latitude);
        high = std::max(high, latitude);
    }
    for (double latitude : station_latitudes) {
        low = std::min(low, latitude);
        high = std::max(high, latitude);
    }
    const double mean = mean_height(observations);
    LatitudeTable table;
    table.first_deg = std::floor(low / TABLE_STEP_DEG) * TABLE_STEP_DEG;
    // Latitudes 45.03 to 45.27 start the table at 45.0 and give 3 + 2 = 5 entries, up to 45.4, so
    // the highest latitude has an entry above it.
    const size_t entries =
        static_cast<size_t>(std::ceil((high - table.first_deg) / TABLE_STEP_DEG)) + 2;
    table.values.reserve(entries);
    for (size_t e = 0; e < entries; ++e) {
        const double latitude = table.first_deg + static_cast<double>(e) * TABLE_STEP_DEG;
        double sum = 0, weights = 0;
        for (size_t k = 0; k < observations.size(); ++k) {
            double apart = (station_latitudes[k] - latitude) / band_deg;
            double w = std::exp(-(apart * apart));
            sum += w * observations[k].value;
            weights += w;
        }
        // Some 27 bands from every station all the weights underflow to zero, and the quotient
        // would be 0/0.
        table.values.push_back(weights > 0 ? sum / weights : mean);
    }

    Background background;
    background.at_stations.reserve(observations.size());
    for (double latitude : station_latitudes) {
        background.at_stations.push_back(table.at(latitude));
    }
    // Copied for its shape; the values are still latitudes until the loop replaces each with its
    // height.
    background.on_grid = grid_latitudes;
    for (double& value : background.on_grid.values) {
        value = table.at(value);
    }
    return background;
}
