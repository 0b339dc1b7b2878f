#include "forecast/hemisphere/gaussian_grid.h"

#include <cmath>
#include <numbers>

namespace {

// P_N(x) and its derivative by the three-term recurrence.
void legendre_polynomial(int n, double x, double& value, double& derivative) {
    double p0 = 1, p1 = x;
    for (int k = 2; k <= n; ++k) {
        const double p2 = ((2.0 * k - 1) * x * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
    }
    value = n == 0 ? 1.0 : p1;
    derivative = n == 0 ? 0.0 : n * (x * p1 - p0) / (x * x - 1);
}

bool fast_fft_length(int n) {
    for (const int p : {2, 3, 5})
        while (n % p == 0) n /= p;
    return n == 1;
}

}  // namespace

GaussianGrid gaussian_grid(int longitudes, int latitudes) {
    GaussianGrid grid;
    grid.longitudes = longitudes;
    grid.latitudes = latitudes;
    const int rows = latitudes / 2;
    for (int k = 1; k <= rows; ++k) {
        double x = std::cos(std::numbers::pi * (k - 0.25) / (latitudes + 0.5));
        double value = 0, derivative = 1;
        for (int iteration = 0; iteration < 100; ++iteration) {
            legendre_polynomial(latitudes, x, value, derivative);
            const double step = value / derivative;
            x -= step;
            if (std::abs(step) < 1e-16)
                break;
        }
        legendre_polynomial(latitudes, x, value, derivative);
        grid.mu.push_back(x);
        grid.weights.push_back(2.0 / ((1 - x * x) * derivative * derivative));
        grid.latitude_deg.push_back(std::asin(x) * 180.0 / std::numbers::pi);
    }
    return grid;
}

GaussianGrid alias_free_grid(int truncation) {
    int longitudes = 3 * truncation + 1;
    while (longitudes % 2 != 0 || !fast_fft_length(longitudes)) ++longitudes;
    return gaussian_grid(longitudes, longitudes / 2);
}
