// Successive-correction analysis of the Barnes kind on the model grid.
//
// Distances are measured on the map, in grid lengths (one grid length is 254 km on the map,
// true at 60 N), for the stations and the grid points alike. An observation at distance r
// from a point has the weight exp(-r^2 / kappa). The first pass takes kappa0 = C (grid
// lengths squared) and gives at every grid point, and at every station, the weighted mean of
// the observations. The second pass takes kappa1 = gain x kappa0 and adds to the first pass
// the weighted mean of the stations' departures from the first pass (the first pass evaluated
// at each station directly, not interpolated from the grid). A small gain sharpens the
// analysis toward the observations; gain 1 repeats the first pass's smoothing.
//
// Away from the data. Both passes carry a background term of weight BACKGROUND_WEIGHT: the
// first pass's weighted mean takes a background height as one more value (the stations' mean,
// or the zonal background of zonal_background.h), the second pass's mean of departures takes a
// departure of zero. The weight is that of one station at
// twice the pass's e-folding distance (exp(-4) = 0.018), so among the stations, where the
// weights of a regular network add up to several units, the background shares well under 1 %
// of a point's value, while beyond the stations' reach the first pass relaxes to the stations'
// mean and the corrections fade to nothing: half way at twice the e-folding distance from a
// single station, fully at three times. Without it every weight is divided by the weights'
// sum, and a point far from every station takes the nearest station's value plus its whole
// departure, however far it is.
#pragma once

#include <cstddef>
#include <vector>

struct AnalysisParameters {
    int c = 5;          // kappa0 of the first pass, grid lengths squared
    double gain = 0.3;  // kappa1 / kappa0 for the second pass, 0.1 .. 0.9
};

// exp(-4): the weight of one station at twice the e-folding distance of its pass.
constexpr double BACKGROUND_WEIGHT = 0.01831563888873418;

struct Observation {
    double i = 0, j = 0;  // grid coordinates: column i west to east, row j north to south
    double value = 0;
};

struct GridValues {
    int columns = 0, rows = 0;
    std::vector<double> values;  // columns x rows, row by row from row 1
    double& at(int i, int j) { return values[static_cast<size_t>(j - 1) * columns + (i - 1)]; }
    double at(int i, int j) const { return values[static_cast<size_t>(j - 1) * columns + (i - 1)]; }
};

// For each station, the first pass's sums over all the other stations at its place: the
// weighted values and the weights.
struct NeighbourSums {
    double kappa = 0;
    bool every_pair = false;  // every station in every sum, or only those within the cut-off
    std::vector<double> weighted_values;
    std::vector<double> weights;
};

double barnes_weight(double di, double dj, double kappa);

struct StationBins;

// The fast Gauss transform (gauss_transform.h) over every station at every station, less each
// station's own term. Stations spread too far for the transform's boxes (far beyond any grid)
// take instead every pair within the cut-off distance (station_bins.h) once.
NeighbourSums neighbour_sums(const std::vector<Observation>& observations, double kappa);

// Takes station `removed` out of the sums of the others (its own entry is left as it was),
// where summing afresh would take every pair again: out of every sum, as the transform put it
// into every sum (of those within the cut-off where the pairs were). bins are those of
// observations.
void take_out_of_sums(NeighbourSums& sums, const std::vector<Observation>& observations,
                      const StationBins& bins, size_t removed);

// The first pass's background value at every station and every grid point.
struct Background {
    std::vector<double> at_stations;
    GridValues on_grid;
};

// The mean of the observations.
double mean_height(const std::vector<Observation>& observations);

// Both passes on the background's grid, each over the stations within its cut-off distance
// (station_bins.h); observations must not be empty. sums are the
// neighbour sums of these observations at kappa0 = C.
GridValues barnes_analysis(const std::vector<Observation>& observations, const NeighbourSums& sums,
                           const Background& background, const AnalysisParameters& parameters);
