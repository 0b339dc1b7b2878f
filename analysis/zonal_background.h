// The background of the analysis in a data void: the stations' mean height at the point's
// latitude.
//
// At 500 hPa the height falls poleward by some 600 m from the subtropics to the pole, while the
// waves along the westerlies cannot be told where no station reports. Far from every station
// the best the stations can say is the mean of those at about the same latitude: a weighted
// mean of all their heights with the weight exp(-(dlat / band)^2), band being the first pass's
// e-folding distance sqrt(C) grid lengths measured along a meridian (5.1 degrees of latitude
// at C = 5). It is a weighted mean of the heights, so it never leaves their range; beyond the
// stations' latitudes it tends to the mean of the northernmost or southernmost ones.
//
// The mean is taken on a table of latitudes 0.1 degree apart and read off it linearly: one
// weight per station for each of a few hundred latitudes, not one per pair of stations.
#pragma once

#include <vector>

#include "analysis/barnes_analysis.h"

// band_deg: the e-folding width in degrees of latitude. station_latitudes runs with
// observations; grid_latitudes is a field on the analysis grid.
Background zonal_background(const std::vector<Observation>& observations,
                            const std::vector<double>& station_latitudes,
                            const GridValues& grid_latitudes, double band_deg);

// sqrt(C) grid lengths of grid_length_km, in degrees of latitude on a sphere of earth_radius_km.
double latitude_band_deg(const AnalysisParameters& parameters, double grid_length_km,
                         double earth_radius_km);
