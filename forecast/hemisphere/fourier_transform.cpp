#include "forecast/hemisphere/fourier_transform.h"

#include <algorithm>

using Complex = std::complex<double>;

FourierTransform fourier_transform(int longitudes, int truncation) {
    return FourierTransform{kissfft<double>(longitudes, false),
                            kissfft<double>(longitudes, true),
                            longitudes,
                            truncation,
                            std::vector<Complex>(longitudes),
                            std::vector<Complex>(longitudes)};
}

void rows_from_coefficients(FourierTransform& transform, const Complex* ca, const Complex* cb,
                            double* a, double* b) {
    const int n = transform.longitudes;
    Complex* in = transform.in.data();
    std::fill(in, in + n, Complex(0, 0));
    const Complex i(0, 1);
    in[0] = Complex(ca[0].real(), cb[0].real());
    for (int m = 1; m <= transform.truncation; ++m) {
        in[m] = ca[m] + i * cb[m];
        in[n - m] = std::conj(ca[m]) + i * std::conj(cb[m]);
    }
    transform.inverse.transform(in, transform.out.data());
    for (int j = 0; j < n; ++j) {
        a[j] = transform.out[j].real();
        b[j] = transform.out[j].imag();
    }
}

void coefficients_from_rows(FourierTransform& transform, const double* a, const double* b,
                            Complex* ca, Complex* cb) {
    const int n = transform.longitudes;
    for (int j = 0; j < n; ++j) transform.in[j] = Complex(a[j], b[j]);
    transform.forward.transform(transform.in.data(), transform.out.data());
    const Complex* z = transform.out.data();
    const double scale = 0.5 / n;
    const Complex minus_i(0, -1);
    ca[0] = Complex(z[0].real() / n, 0);
    cb[0] = Complex(z[0].imag() / n, 0);
    for (int m = 1; m <= transform.truncation; ++m) {
        const Complex zc = std::conj(z[n - m]);
        ca[m] = (z[m] + zc) * scale;
        cb[m] = (z[m] - zc) * scale * minus_i;
    }
}
