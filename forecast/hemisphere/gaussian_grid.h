// The Gaussian grid of the hemispheric model: the latitudes are the roots of the Legendre
// polynomial P_N(mu), mu = sin(latitude), found by Newton's method, and each row's weight is
// the Gauss-Legendre quadrature weight, so that a sum over the rows integrates a polynomial in
// mu of degree up to 2N - 1 exactly over -1..1. Only the northern rows are kept: the model's
// fields are symmetric or antisymmetric about the equator, and a southern row mirrors one of
// them.
#pragma once

#include <vector>

struct GaussianGrid {
    int longitudes = 0;                // columns, evenly spaced from longitude 0 eastward
    int latitudes = 0;                 // rows of the whole globe (N, even)
    std::vector<double> mu;            // sin(latitude) of the northern rows, north first
    std::vector<double> weights;       // their Gauss-Legendre weights (the whole globe's sum 2)
    std::vector<double> latitude_deg;  // degrees north of the northern rows
};

// The grid of longitudes x latitudes (latitudes even and at least 2).
GaussianGrid gaussian_grid(int longitudes, int latitudes);

// The grid that keeps the quadratic terms of triangular truncation T free of aliasing: at least
// 3T + 1 longitudes (a number of the form 2^a 3^b 5^c, which the FFT takes in its fast radices)
// and half as many latitudes: 128 x 64 for T42.
GaussianGrid alias_free_grid(int truncation);
