/*
 * Turns winds or heights into streamfunction coefficients, and streamfunction coefficients back
 * into balanced heights. form_balance_matrices has to run first for the two height conversions,
 * since both read the blocks it leaves in balance_matrix and balance_first. One multiplies by the
 * block of each m, the other solves a least-squares problem with the same block. The route from
 * the winds needs no balance: it uses the model's table, row_weight and laplacian, which must be
 * filled before it is called.
 */
#include "forecast/hemisphere/hemisphere_balance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "forecast/hemisphere/harmonic_transform.h"

using Complex = std::complex<double>;

void form_balance_matrices(HemisphereModel& model) {
    const HarmonicModes& a = model.modes;
    const HarmonicModes& s = model.height_modes;
    const LegendreTable height_table = legendre_table(s, model.grid.mu);
    // Latitudes are compared through their sines, as mu is one: with 20 degrees held_mu is 0.342,
    // so a row at mu = 0.1 takes f at 0.342 while a row at 0.5 keeps its own.
    const double held_mu = std::sin(model.settings.balance_latitude_deg * std::numbers::pi / 180);
    const std::size_t rows = model.grid.mu.size();
    // Starts with 0 and gains one end offset after each m, so the block of m runs from
    // balance_first[m] to balance_first[m + 1]. Resetting both vectors lets a second call replace
    // the blocks instead of appending to them.
    model.balance_first.assign(1, 0);
    model.balance_matrix.clear();
    for (int m = 0; m <= a.truncation; ++m) {
        for (int r = s.first[m]; r < s.first[m + 1]; ++r) {
            const int n = s.n[r];
            for (int c = a.first[m]; c < a.first[m + 1]; ++c) {
                // z(r) = -(a^2 / (n (n + 1) g)) div(r), and div(f_b grad psi) projected by parts:
                // -(1/a^2) sum 2 w f_b / (1 - mu^2) [m^2 P(c) P(r) + H(c) H(r)] psi(c).
                double sum = 0;
                // For n = 0 the quadrature is skipped and a zero is stored below, which avoids
                // dividing by n (n + 1) = 0. The row of zeros still has to be there, because
                // readers find a row by its offset from s.first[m].
                for (std::size_t k = 0; n > 0 && k < rows; ++k) {
                    const double mu = model.grid.mu[k];
                    const double f =
                        2 * grid_projection::EARTH_ROTATION_RATE * std::max(mu, held_mu);
                    const double* pa = &model.table.p[k * a.count()];
                    const double* ha = &model.table.h[k * a.count()];
                    const double* ps = &height_table.p[k * s.count()];
                    const double* hs = &height_table.h[k * s.count()];
                    // The 2 counts the mirrored southern row, where the integrand has the same
                    // value. Gaussian rows never lie on the pole, so 1 - mu * mu stays above zero.
                    sum += 2 * model.grid.weights[k] * f / (1 - mu * mu) *
                           (double(m) * m * pa[c] * ps[r] + ha[c] * hs[r]);
                }
                // The two minus signs and the a^2 of the formula above cancel, which is why
                // neither the radius nor a sign appears here.
                model.balance_matrix.push_back(
                    n > 0 ? sum / (double(n) * (n + 1) * STANDARD_GRAVITY) : 0.0);
            }
        }
        model.balance_first.push_back(int(model.balance_matrix.size()));
    }
}

// A product of real blocks with complex coefficients, m by m. The zero row of n = 0 makes the
// global mean height come out as 0 whatever psi is.
std::vector<Complex> heights_from_streamfunction(const HemisphereModel& model,
                                                 const std::vector<Complex>& psi) {
    const HarmonicModes& a = model.modes;
    const HarmonicModes& s = model.height_modes;
    std::vector<Complex> z(s.count());
    for (int m = 0; m <= a.truncation; ++m) {
        const double* matrix = &model.balance_matrix[model.balance_first[m]];
        const int columns = a.first[m + 1] - a.first[m];
        for (int r = s.first[m]; r < s.first[m + 1]; ++r) {
            Complex sum(0, 0);
            for (int c = 0; c < columns; ++c)
                sum += matrix[(r - s.first[m]) * columns + c] * psi[a.first[m] + c];
            z[r] = sum;
        }
    }
    return z;
}

std::vector<Complex> streamfunction_from_heights(const HemisphereModel& model,
                                                 const std::vector<Complex>& heights) {
    const HarmonicModes& a = model.modes;
    const HarmonicModes& s = model.height_modes;
    std::vector<Complex> psi(a.count());
    for (int m = 0; m <= a.truncation; ++m) {
        const double* matrix = &model.balance_matrix[model.balance_first[m]];
        const int columns = a.first[m + 1] - a.first[m];
        const int rows = s.first[m + 1] - s.first[m];
        // At m = T no n up to T has n - m odd, so that block has no columns and psi no entries to
        // fill.
        if (columns == 0)
            continue;
        // The normal equations B^T B psi = B^T z, solved by Cholesky's factorisation.
        std::vector<double> normal(std::size_t(columns) * columns, 0.0);
        // rhs holds B^T z first, then the result of the forward substitution, and finally psi. The
        // n = 0 height meets only zeros of the matrix, so the mean height has no influence on it.
        std::vector<Complex> rhs(columns);
        for (int i = 0; i < columns; ++i) {
            for (int j = 0; j < columns; ++j)
                for (int r = 0; r < rows; ++r)
                    normal[i * columns + j] += matrix[r * columns + i] * matrix[r * columns + j];
            for (int r = 0; r < rows; ++r)
                rhs[i] += matrix[r * columns + i] * heights[s.first[m] + r];
        }
        // The factor L overwrites the lower triangle of normal column by column. The upper
        // triangle keeps its old values and is not read from here on.
        for (int j = 0; j < columns; ++j) {
            double d = normal[j * columns + j];
            for (int k = 0; k < j; ++k) d -= normal[j * columns + k] * normal[j * columns + k];
            const double root = std::sqrt(d);
            normal[j * columns + j] = root;
            for (int i = j + 1; i < columns; ++i) {
                double e = normal[i * columns + j];
                for (int k = 0; k < j; ++k) e -= normal[i * columns + k] * normal[j * columns + k];
                normal[i * columns + j] = e / root;
            }
        }
        // Forward substitution, L y = B^T z; row i needs the entries before it already solved.
        for (int i = 0; i < columns; ++i) {
            Complex e = rhs[i];
            for (int k = 0; k < i; ++k) e -= normal[i * columns + k] * rhs[k];
            rhs[i] = e / normal[i * columns + i];
        }
        // Back substitution, L^T psi = y, from the last row up; the indices are swapped to read
        // L^T out of the stored lower triangle.
        for (int i = columns - 1; i >= 0; --i) {
            Complex e = rhs[i];
            for (int k = i + 1; k < columns; ++k) e -= normal[k * columns + i] * rhs[k];
            rhs[i] = e / normal[i * columns + i];
        }
        std::copy(rhs.begin(), rhs.end(), psi.begin() + a.first[m]);
    }
    return psi;
}

// The derivative in latitude is moved from the wind to the Legendre functions through H, so the
// wind itself is never differenced. u and v are row-major, with grid.longitudes values for each
// row of grid.mu and in the same order.
std::vector<Complex> streamfunction_from_winds(const HemisphereModel& model,
                                               FourierTransform& fourier,
                                               const std::vector<double>& u,
                                               const std::vector<double>& v) {
    // zeta(n, m) = (1/a) sum 2 w / (1 - mu^2) [i m V(m) P + U(m) H] with U = u cos(lat),
    // V = v cos(lat); then psi = -a^2 zeta / (n (n + 1)).
    const HarmonicModes& a = model.modes;
    const int columns = model.grid.longitudes;
    const std::size_t count = a.count();
    std::vector<Complex> zeta(count), cu(a.truncation + 1), cv(a.truncation + 1);
    std::vector<double> ru(columns), rv(columns);
    const Complex i(0, 1);
    for (std::size_t k = 0; k < model.grid.mu.size(); ++k) {
        const double cos_lat = std::sqrt(1 - model.grid.mu[k] * model.grid.mu[k]);
        for (int j = 0; j < columns; ++j) {
            ru[j] = u[k * columns + j] * cos_lat;
            rv[j] = v[k * columns + j] * cos_lat;
        }
        coefficients_from_rows(fourier, ru.data(), rv.data(), cu.data(), cv.data());
        const double* p = &model.table.p[k * count];
        const double* h = &model.table.h[k * count];
        for (int m = 0; m <= a.truncation; ++m)
            for (int c = a.first[m]; c < a.first[m + 1]; ++c)
                zeta[c] += model.row_weight[k] * (i * double(m) * cv[m] * p[c] + cu[m] * h[c]);
    }
    // Turns the vorticity into psi in place. The divisor is never zero, because n - m odd leaves
    // no mode with n = 0.
    for (std::size_t c = 0; c < count; ++c) zeta[c] /= model.laplacian[c];
    return zeta;
}
