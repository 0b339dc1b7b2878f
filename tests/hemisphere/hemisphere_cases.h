// Analytic fields of the hemispheric model's tests, on its own Gaussian grid.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "forecast/hemisphere/hemisphere_forecast.h"

constexpr double TEST_RADIUS = grid_projection::EARTH_RADIUS_KM * 1000;  // m
constexpr double TEST_OMEGA = grid_projection::EARTH_ROTATION_RATE;      // s-1

// The Rossby-Haurwitz wave of wavenumber 4 of the standard shallow-water test suite:
// psi = -a^2 w mu + a^2 K (1 - mu^2)^2 mu cos(4 lon), w = K = 7.848e-6 s-1 (degree 5 and
// the solid-body rotation, both antisymmetric about the equator).
constexpr double RH_RATE = 7.848e-6;  // s-1
inline double rossby_haurwitz(double mu, double lon, double amplitude = RH_RATE) {
    const double a2 = TEST_RADIUS * TEST_RADIUS;
    const double c2 = 1 - mu * mu;
    return -a2 * RH_RATE * mu + a2 * amplitude * c2 * c2 * mu * std::cos(4 * lon);
}

// A field given as a function of (mu, lon) on the grid's northern rows.
template <typename Field>
std::vector<double> on_grid(const GaussianGrid& grid, Field field) {
    std::vector<double> values;
    for (const double mu : grid.mu)
        for (int j = 0; j < grid.longitudes; ++j)
            values.push_back(field(mu, 2 * M_PI * j / grid.longitudes));
    return values;
}

// The index of mode (n, m) of model.modes.
inline std::size_t mode_index(const HarmonicModes& modes, int n, int m) {
    for (int c = modes.first[m]; c < modes.first[m + 1]; ++c)
        if (modes.n[c] == n)
            return std::size_t(c);
    return modes.n.size();
}
