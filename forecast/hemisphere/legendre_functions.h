// The normalised associated Legendre functions P(n, m)(mu), with the integral of P(n, m)^2
// over mu = -1..1 equal to 1, and H(n, m) = (1 - mu^2) dP(n, m)/dmu, for every mode of a
// HarmonicModes at any mu.
//
// P(m, m) comes from P(0, 0) = 1/sqrt(2) by P(m, m) = sqrt((2m + 1) / 2m) sqrt(1 - mu^2)
// P(m - 1, m - 1), the degrees above it from mu P(n, m) = e(n + 1, m) P(n + 1, m) +
// e(n, m) P(n - 1, m) with e(n, m) = sqrt((n^2 - m^2) / (4 n^2 - 1)), and the derivative from
// H(n, m) = -n e(n + 1, m) P(n + 1, m) + (n + 1) e(n, m) P(n - 1, m). Every step is a ratio of
// normalised values, so nothing overflows at the truncations the model runs.
#pragma once

#include <vector>

#include "forecast/hemisphere/harmonic_modes.h"

// P and H of every mode of modes at mu, written to p[i] and h[i] (each modes.count() long).
void legendre_functions(const HarmonicModes& modes, double mu, double* p, double* h);

// The table of P and H of every mode at every mu: row k's values start at k * modes.count().
struct LegendreTable {
    std::vector<double> p;
    std::vector<double> h;
};
LegendreTable legendre_table(const HarmonicModes& modes, const std::vector<double>& mu);
