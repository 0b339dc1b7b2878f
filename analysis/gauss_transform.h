// The fast Gauss transform: at every target y the sums over all sources x_b of
// v_b exp(-|y - x_b|^2 / kappa), for the values v_b and for the weights alone (v_b = 1), in
// time linear in the number of sources and targets.
//
// The Gaussian is separable, so each axis is expanded on its own, in units of s = sqrt(kappa).
// The sources are sorted into square boxes of side GAUSS_BOX_SIDE s; each box keeps the moments
// A_nm = sum_b v_b u^n w^m / (n! m!) of its sources' offsets (u, w) from its centre, which give
// the box's sum anywhere through the Hermite functions h_n(t) = (-1)^n d^n/dt^n exp(-t^2):
// exp(-(t - u)^2) = sum_n u^n / n! h_n(t). Every box's Hermite expansion is turned into a Taylor
// expansion about the centre of every target box, h_n(D + t) = sum_k (-t)^k / k! h_{n+k}(D),
// one axis after the other (the box offsets D along one axis make a p x p matrix each), so the
// cost is that of the boxes' pairs along each axis, not of the sources' pairs. Each target then
// takes its box's Taylor expansion, p^2 terms.
//
// The error bound. With Cramer's inequality |h_n(t)| <= K 2^(n/2) sqrt(n!) exp(-t^2 / 2),
// K = 1.0864, and sqrt((n+k)!) <= 2^((n+k)/2) sqrt(n! k!), the term (n, k) of one axis is at
// most K exp(-D^2 / 2) sigma^(n+k) / sqrt(n! k!) for offsets within half a box side sigma of
// the centres. Keeping n, k < p on both axes leaves, for each source, at most
//   |v_b| e(p) (1 + K S^2),  e(p) = 2 K S T(p),  S = sum_n sigma^n / sqrt(n!),
//   T(p) = sum_{n>=p} sigma^n / sqrt(n!),
// smaller still by exp(-D^2 / 2) for boxes D box-centre distances (in s) apart along an axis.
// gauss_order picks the smallest p that holds this under GAUSS_TOLERANCE.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/barnes_analysis.h"

constexpr double GAUSS_BOX_SIDE = 1.0;     // a box's side in units of sqrt(kappa)
constexpr double GAUSS_TOLERANCE = 1e-13;  // the bound on each source's error per unit |v|

// More boxes than this on the sources' and targets' extent: the transform is not made.
constexpr size_t GAUSS_MAX_BOXES = 4096;

// The bound above for order p and a box side sigma (units of sqrt(kappa)).
double gauss_error_bound(int p, double sigma);

// The smallest order whose bound is under tolerance.
int gauss_order(double sigma, double tolerance);

struct GaussSums {
    std::vector<double> weighted_values;  // sum_b v_b exp(-r^2 / kappa), at each target
    std::vector<double> weights;          // sum_b exp(-r^2 / kappa)
};

// Whether the transform takes these sources and targets: their extent needs at most
// GAUSS_MAX_BOXES boxes at kappa.
bool gauss_transform_fits(const std::vector<Observation>& sources,
                          const std::vector<Observation>& targets, double kappa);

// The sums at the targets' places over all sources, their values v_b = sources[b].value. The
// targets' values are not used. Needs gauss_transform_fits.
GaussSums gauss_transform(const std::vector<Observation>& sources,
                          const std::vector<Observation>& targets, double kappa);
