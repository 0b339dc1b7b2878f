// The geostrophic vorticity in flux form, div(grad(phi) / f), and the tendency equation in the
// same form.
#include <gtest/gtest.h>

#include <cmath>

#include "forecast/model/flux_form.h"
#include "forecast/model/tendency_solver.h"
#include "tests/model/model_fixtures.h"

namespace {

constexpr int N = 25;
constexpr int M = 20;
constexpr double D2 = GRID_SPACING_M * GRID_SPACING_M;  // m2

// A beta plane: f grows northward (toward j = 1) by 2.5e-6 s-1 a row, as near 45 N.
double beta_plane_f(int j) {
    return 1.0e-4 + 2.5e-6 * (10 - j);
}

// A uniform westerly wind u on the beta plane has no vorticity: each row's step in phi is f u d
// with f halfway between the rows. The flux form finds none; the Laplacian over f finds the
// -u beta / f that the gradient of f leaves out.
TEST(ModelFluxFormVorticity, AUniformWesterlyOnABetaPlaneHasNone) {
    GridField phi, mu, coriolis;
    const double u = 20.0;  // m/s
    const double d = GRID_SPACING_M;
    double value = 55000.0;
    for (int j = 1; j <= M; ++j) {
        if (j > 1)
            value += (beta_plane_f(j) + beta_plane_f(j - 1)) / 2.0 * u * d;  // rising southward
        for (int i = 1; i <= N; ++i) {
            phi(i, j) = float(value);
            coriolis(i, j) = float(beta_plane_f(j));
        }
    }
    fill_constant(mu, 1.0f);
    GridField zeta;
    flux_form_relative_vorticity(phi, mu, coriolis, N, M, D2, 1.0e-4f, zeta);
    for (int j = 2; j <= M - 1; ++j) {
        const double beta_term = u * 2.5e-6 / d / beta_plane_f(j);  // s-1, u beta / f
        // phi is stored in float: a few ulps of 55000-180000 over f d2 are about 1e-8 s-1.
        EXPECT_NEAR(zeta(12, j), 0.0, 0.03 * beta_term) << "row " << j;
        const double laplacian_over_f =
            (double(phi(12, j + 1)) + phi(12, j - 1) - 2.0 * double(phi(12, j))) / D2 /
            double(coriolis(12, j));
        EXPECT_NEAR(laplacian_over_f, -beta_term, 0.05 * beta_term) << "row " << j;
    }
}

TEST(ModelFluxFormVorticity, WeightsAreOneOnAnFPlaneAndTakeTheMeanWhereFIsMissing) {
    EXPECT_EQ(flux_form_weight(1e-4, 1e-4, 1e-4), 1.0);
    EXPECT_NEAR(flux_form_weight(1e-4, 1.2e-4, 1e-4), 2.0 / 2.2, 1e-15);
    EXPECT_EQ(flux_form_weight(0.0, 1e-4, 1e-4), 1.0);
}

// On an f-plane the flux form is the tendency equation of the model, to the bit. On the beta plane
// the solution meets the weighted equation.
TEST(ModelFluxFormSolver, MeetsTheWeightedEquation) {
    for (const bool f_plane : {true, false}) {
        ModelGrid grid;
        for (int i = 1; i <= N; ++i) {
            for (int j = 1; j <= M; ++j) {
                grid.map_factor(i, j) = float(0.95 + 0.008 * i + 0.004 * j);
                grid.coriolis(i, j) = float(f_plane ? 1.0e-4 : beta_plane_f(j));
                grid.vorticity_advection(i, j) =
                    float(1e-13 * std::sin(0.4 * i) * std::cos(0.3 * j));
            }
        }
        grid.mean_coriolis = 1.0e-4f;
        ModelGrid plain = grid;
        DisplayLog log;
        ASSERT_EQ(
            solve_tendency(grid, N, M, 0.01f, D2, recording_display(log), nullptr, false, true),
            ModelStatus::ok);
        ASSERT_EQ(solve_tendency(plain, N, M, 0.01f, D2, recording_display(log)), ModelStatus::ok);
        const GridField& chi = grid.geopotential_tendency;
        double largest = 0, largest_difference = 0;
        for (int i = 2; i <= N - 1; ++i) {
            for (int j = 2; j <= M - 1; ++j) {
                const double mu2 = double(grid.map_factor(i, j)) * grid.map_factor(i, j);
                const double f = grid.coriolis(i, j);
                auto w = [&](int a, int b) {
                    return flux_form_weight(f, grid.coriolis(a, b), 1.0e-4);
                };
                const double c = chi(i, j);
                const double sum =
                    w(i + 1, j) * (chi(i + 1, j) - c) + w(i - 1, j) * (chi(i - 1, j) - c) +
                    w(i, j + 1) * (chi(i, j + 1) - c) + w(i, j - 1) * (chi(i, j - 1) - c);
                const double residual = mu2 / D2 * sum - HELMHOLTZ_COEFFICIENT * c -
                                        double(grid.vorticity_advection(i, j));
                largest = std::max(largest, std::fabs(residual));
                largest_difference = std::max(
                    largest_difference, std::fabs(c - double(plain.geopotential_tendency(i, j))));
            }
        }
        SCOPED_TRACE(f_plane ? "f-plane" : "beta plane");
        // The tolerance (0.01 * 2.315e-5 in units of chi d2 / m2) over d2.
        EXPECT_LT(largest, 0.01 * 2.315e-5 / D2 * 2.0);
        if (f_plane) {
            EXPECT_EQ(largest_difference, 0.0);  // weights of 1: the same bits
        } else {
            EXPECT_GT(largest_difference, 1e-5);  // the beta plane's weights change it
        }
        EXPECT_EQ(chi(1, 5), 0.0f);
    }
}

}  // namespace
