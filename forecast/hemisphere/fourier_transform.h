// The Fourier transform of the model's rows, by KISS FFT's C++ template in double precision.
//
// A real row g(j), j = 0..N-1 at longitudes 2 pi j / N, and its coefficients c(m), m = 0..T:
//     g(j) = c(0) + 2 Re sum over m = 1..T of c(m) e^(i m 2 pi j / N),
//     c(m) = (1/N) sum over j of g(j) e^(-i m 2 pi j / N).
// Two real rows go through one complex transform (the first as its real part, the second as
// its imaginary part), and nothing is allocated after the transform is made.
#pragma once

#include <kissfft.hh>

#include <complex>
#include <vector>

struct FourierTransform {
    kissfft<double> forward;
    kissfft<double> inverse;
    int longitudes = 0;
    int truncation = 0;
    std::vector<std::complex<double>> in;   // longitudes values, the work of one transform
    std::vector<std::complex<double>> out;  // longitudes values
};

FourierTransform fourier_transform(int longitudes, int truncation);

// Rows a and b (longitudes values each) from their coefficients (truncation + 1 each).
void rows_from_coefficients(FourierTransform& transform, const std::complex<double>* ca,
                            const std::complex<double>* cb, double* a, double* b);

// The coefficients m = 0..T of rows a and b.
void coefficients_from_rows(FourierTransform& transform, const double* a, const double* b,
                            std::complex<double>* ca, std::complex<double>* cb);
