// The Gaussian grid and the spectral transform: quadrature and a band-limited round trip.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "forecast/hemisphere/harmonic_transform.h"

namespace {

// The northern weights are half of 2, and the rows integrate mu^(2k) exactly up to the
// grid's degree 2N - 1.
TEST(GaussianGrid, IntegratesPolynomialsExactly) {
    const GaussianGrid grid = gaussian_grid(128, 64);
    ASSERT_EQ(grid.mu.size(), 32u);
    for (int power = 0; power <= 62; power += 2) {
        double sum = 0;
        for (std::size_t k = 0; k < grid.mu.size(); ++k)
            sum += 2 * grid.weights[k] * std::pow(grid.mu[k], power);
        EXPECT_NEAR(sum, 2.0 / (power + 1), 1e-14) << power;
    }
    EXPECT_EQ(alias_free_grid(42).longitudes, 128);
    EXPECT_EQ(alias_free_grid(42).latitudes, 64);
    EXPECT_EQ(alias_free_grid(63).longitudes, 192);
}

// Coefficients to the grid and back, for either parity and every truncation tried: the same
// coefficients to round-off.
TEST(HarmonicTransform, RoundTripOfABandLimitedField) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1, 1);
    for (const int truncation : {5, 42, 63})
        for (const ModeParity parity : {ModeParity::antisymmetric, ModeParity::symmetric}) {
            const HarmonicTransform transform =
                harmonic_transform(alias_free_grid(truncation), harmonic_modes(truncation, parity));
            FourierTransform fourier = fourier_transform(transform.grid.longitudes, truncation);
            std::vector<std::complex<double>> c(transform.modes.count());
            for (std::size_t i = 0; i < c.size(); ++i)
                c[i] = {value(random), transform.modes.m[i] == 0 ? 0.0 : value(random)};
            const std::vector<std::complex<double>> back =
                grid_to_harmonics(transform, fourier, harmonics_to_grid(transform, fourier, c));
            double error = 0;
            for (std::size_t i = 0; i < c.size(); ++i)
                error = std::max(error, std::abs(back[i] - c[i]));
            EXPECT_LT(error, 1e-12) << "T" << truncation;
        }
}

}  // namespace
