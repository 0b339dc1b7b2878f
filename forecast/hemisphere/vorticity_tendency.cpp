/*
 * Works through the northern rows one at a time. Sums over degree turn psi into Fourier
 * coefficients of vorticity and wind, the transform gives their grid values, and the products with
 * absolute vorticity go back through the transform and are added, weighted, into model.tendency.
 * The scratch arrays belong to the model and are overwritten by each call, so two calls must not
 * share a model at the same time.
 */
#include "forecast/hemisphere/vorticity_tendency.h"

#include <algorithm>

using Complex = std::complex<double>;

namespace {

constexpr double RADIUS = grid_projection::EARTH_RADIUS_KM * 1000;  // m

}  // namespace

void vorticity_tendency(HemisphereModel& model, FourierTransform& fourier, const Complex* psi) {
    const HarmonicModes& modes = model.modes;
    const int t = modes.truncation;
    const int columns = model.grid.longitudes;
    const std::size_t count = modes.count();
    const std::size_t spectra = t + 1;
    Complex* zeta_m = &model.work_fourier[0];
    Complex* u_m = zeta_m + spectra;
    Complex* v_m = u_m + spectra;
    Complex* zero_m = v_m + spectra;
    Complex* a_m = zero_m + spectra;
    Complex* b_m = a_m + spectra;
    double* zeta = &model.work_rows[0];
    double* u = zeta + columns;
    double* v = u + columns;
    double* unused = v + columns;
    const Complex i(0, 1);
    const double* laplacian = model.laplacian.data();
    Complex* tendency = model.tendency.data();
    // Each row adds its share below, so the sum has to start from zero.
    std::fill(tendency, tendency + count, Complex(0, 0));
    std::fill(zero_m, zero_m + spectra, Complex(0, 0));

    for (std::size_t k = 0; k < model.grid.mu.size(); ++k) {
        const double* p = &model.table.p[k * count];
        const double* h = &model.table.h[k * count];
        for (int m = 0; m <= t; ++m) {
            Complex z(0, 0), sp(0, 0), sh(0, 0);
            for (int c = modes.first[m]; c < modes.first[m + 1]; ++c) {
                z += psi[c] * (laplacian[c] * p[c]);
                sp += psi[c] * p[c];
                sh += psi[c] * h[c];
            }
            zeta_m[m] = z;
            u_m[m] = sh * (-1 / RADIUS);
            v_m[m] = sp * (double(m) / RADIUS) * i;
        }
        rows_from_coefficients(fourier, zeta_m, u_m, zeta, u);
        // The transform takes rows in pairs, so V goes with a zero spectrum and the second row it
        // gives is not read.
        rows_from_coefficients(fourier, v_m, zero_m, v, unused);
        const double f = 2 * grid_projection::EARTH_ROTATION_RATE * model.grid.mu[k];
        for (int j = 0; j < columns; ++j) {
            const double q = zeta[j] + f;
            u[j] *= q;
            v[j] *= q;
        }
        coefficients_from_rows(fourier, u, v, a_m, b_m);
        // The minus sign in front of the whole sum is carried by the weight, so the loop below
        // keeps the signs inside the bracket.
        const double weight = -model.row_weight[k];
        for (int m = 0; m <= t; ++m) {
            const Complex am = weight * double(m) * i * a_m[m];
            const Complex bm = weight * b_m[m];
            for (int c = modes.first[m]; c < modes.first[m + 1]; ++c)
                tendency[c] += am * p[c] - bm * h[c];
        }
    }
}
