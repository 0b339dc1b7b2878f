// The spectral transform of a field of one parity between the northern rows of the Gaussian
// grid and its spherical-harmonic coefficients: the Legendre sums over the modes of each m
// and the Fourier transform of each row.
//
// Forward, c(n, m) = sum over the rows of 2 w(k) g(m)(mu_k) P(n, m)(mu_k): the southern rows,
// which mirror the northern ones with the field's parity, give the same sum as the northern
// ones, hence the 2. The inverse is g(m)(mu_k) = sum over n of c(n, m) P(n, m)(mu_k).
#pragma once

#include <complex>
#include <vector>

#include "forecast/hemisphere/fourier_transform.h"
#include "forecast/hemisphere/gaussian_grid.h"
#include "forecast/hemisphere/harmonic_modes.h"
#include "forecast/hemisphere/legendre_functions.h"

struct HarmonicTransform {
    GaussianGrid grid;
    HarmonicModes modes;
    LegendreTable table;  // at the grid's northern rows
};

HarmonicTransform harmonic_transform(const GaussianGrid& grid, const HarmonicModes& modes);

// The Fourier coefficients m = 0..T of one row from the coefficients, through table (P or H)
// of row k.
void fourier_from_modes(const HarmonicModes& modes, const double* table_row,
                        const std::complex<double>* coefficients, std::complex<double>* fourier);

// Adds weight * fourier(m) * table(i) to coefficients(i) for every mode.
void add_modes_from_fourier(const HarmonicModes& modes, const double* table_row, double weight,
                            const std::complex<double>* fourier,
                            std::complex<double>* coefficients);

// The whole northern grid (rows x longitudes, north first) to its coefficients and back.
std::vector<std::complex<double>> grid_to_harmonics(const HarmonicTransform& transform,
                                                    FourierTransform& fourier,
                                                    const std::vector<double>& grid);
std::vector<double> harmonics_to_grid(const HarmonicTransform& transform, FourierTransform& fourier,
                                      const std::vector<std::complex<double>>& coefficients);
