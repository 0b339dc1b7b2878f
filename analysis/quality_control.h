// Quality control of the station heights before the analysis.
//
// Each station's report is placed on the grid first; a station more than a margin beyond the
// grid's edge is "outside the grid" and takes no part. Of the others, a position or a height
// that is not a finite number, or a height outside the plausible 500 hPa range, is left out.
// Then each remaining height is compared with the first pass of the analysis at the station
// made from all the other stations: the station that disagrees most, beyond the allowed
// departure, is left out, and the comparison is made again without it, until every station
// agrees. Taking them one at a time keeps one gross error from dragging its good neighbours
// out with it.
//
// The comparison keeps, for every station, the first pass's sums over the other stations;
// the station's value from its neighbours is their quotient, and a station left out is taken
// out of the others' sums, so the whole check costs one sum over the pairs of stations and one
// weight per station for each station left out.
//
// A station whose neighbours give it too little weight at the first pass's scale (none within
// about 1000 km at C = 5) is judged against a wider neighbourhood: the scale doubled, and
// doubled again, the allowed departure growing with it, since 500 hPa heights differ about in
// proportion to the distance between the places at synoptic distances. Only a station with
// no other within the widest neighbourhood (about 3900 km at C = 5) stays unjudged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "analysis/barnes_analysis.h"
#include "analysis/upper_air_records.h"

struct QualityLimits {
    double min_height_m = 4600;  // plausible 500 hPa heights, m
    double max_height_m = 6100;
    double max_departure_m = 200;  // largest accepted departure from the neighbours' first pass, m
    double outside_margin = 2.0;   // grid lengths beyond the edge still used
    double min_neighbour_weight = 0.05;  // less weight than this from the others: look wider
    int widenings = 2;  // times the neighbourhood's length scale (and the allowance) doubles
};

struct PlacedReport {
    StationReport report;
    double i = 0, j = 0;  // grid coordinates
};

struct Rejection {
    StationReport report;
    std::string reason;
};

struct QualityResult {
    std::vector<PlacedReport> used;
    NeighbourSums used_sums;  // the first pass's neighbour sums of the used stations, kappa0 = C
    std::vector<Rejection> rejected;
    std::vector<StationReport> outside;  // beyond the grid and its margin
    int judged_wider = 0;                // used stations judged against a wider neighbourhood
    int unjudged = 0;                    // used stations with no neighbour near enough
};

// to_grid turns a latitude and a west-positive longitude into grid coordinates (i, j).
using GridPlacer =
    std::function<void(double latitude, double longitude_west, double& i, double& j)>;

QualityResult quality_control(const std::vector<StationReport>& reports, int columns, int rows,
                              const GridPlacer& to_grid, const AnalysisParameters& parameters,
                              const QualityLimits& limits);

// The observations of the used reports, for the analysis.
std::vector<Observation> observations_of(const std::vector<PlacedReport>& used);
