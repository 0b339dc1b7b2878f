// Runs of the hemispheric model on cases whose answer is known: the Rossby-Haurwitz wave, a
// solid-body rotation, the invariants of the equation without diffusion.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/hemisphere/hemisphere_cases.h"

namespace {

HemisphereSettings inviscid(bool equivalent_barotropic, double time_step_s) {
    HemisphereSettings s;
    s.equivalent_barotropic = equivalent_barotropic;
    s.diffusion_efolding_h = 0;
    s.robert_filter = 0;
    s.time_step_s = time_step_s;
    return s;
}

// The wave moves east at nu = (w n (n + 1) - 2 (w + Omega)) / (n (n + 1) + F a^2), n = 5: the
// barotropic speed, slowed by the equivalent-barotropic term (the wave and the rotation keep
// J(psi, lap psi - F psi) = 0, so it is an exact solution with F too).
TEST(HemisphereRossbyHaurwitz, MovesAtItsAnalyticSpeedWithItsAmplitude) {
    for (const bool equivalent : {false, true}) {
        HemisphereSettings settings;  // the defaults: diffusion and filter on
        settings.equivalent_barotropic = equivalent;
        const GaussianGrid grid = hemisphere_model_grid(settings);
        HemisphereModel model = start_hemisphere_model_from_streamfunction(
            on_grid(grid, [](double mu, double lon) { return rossby_haurwitz(mu, lon); }),
            settings);
        const std::size_t wave = mode_index(model.modes, 5, 4);
        const std::complex<double> start = model.psi_now[wave];
        advance_hemisphere_model(model, 36);
        const double fa2 = model.deformation_term * TEST_RADIUS * TEST_RADIUS;
        EXPECT_EQ(fa2 > 1, equivalent);
        const double nu = (RH_RATE * 30 - 2 * (RH_RATE + TEST_OMEGA)) / (30 + fa2);
        const double moved_deg = -std::arg(model.psi_now[wave] / start) / 4 * 180 / M_PI;
        const double expected_deg = nu * 36 * 3600 * 180 / M_PI;
        EXPECT_NEAR(moved_deg, expected_deg, 0.01) << "equivalent barotropic " << equivalent;
        EXPECT_NEAR(std::abs(model.psi_now[wave]) / std::abs(start), 1, 2e-3);
        // Nothing else is excited.
        double others = 0;
        for (std::size_t c = 0; c < model.psi_now.size(); ++c)
            if (c != wave && model.modes.n[c] != 1)
                others = std::max(others, std::abs(model.psi_now[c]));
        EXPECT_LT(others, 1e-9 * std::abs(start));
    }
}

TEST(HemisphereSolidBody, StaysSteady) {
    const HemisphereSettings settings;
    const GaussianGrid grid = hemisphere_model_grid(settings);
    HemisphereModel model = start_hemisphere_model_from_streamfunction(
        on_grid(grid, [](double mu, double lon) { return rossby_haurwitz(mu, lon, 0); }), settings);
    advance_hemisphere_model(model, 36);
    const double scale = std::abs(model.psi_start[mode_index(model.modes, 1, 0)]);
    for (std::size_t c = 0; c < model.psi_now.size(); ++c)
        EXPECT_NEAR(std::abs(model.psi_now[c] - model.psi_start[c]), 0, 1e-12 * scale);
    const HemisphereSample sample = sample_hemisphere_model(model, {{45, -100}, {70, 30}});
    for (const double change : sample.height_change_m) EXPECT_NEAR(change, 0, 1e-9);
}

// A field with many interacting modes: the Rossby-Haurwitz wave with a wave 3 and a wave 6.
double interacting(double mu, double lon) {
    const double a2 = TEST_RADIUS * TEST_RADIUS;
    const double c = std::sqrt(1 - mu * mu);
    return rossby_haurwitz(mu, lon) + a2 * 4e-6 * c * c * c * mu * mu * mu * std::sin(3 * lon + 1) +
           a2 * 2e-6 * std::pow(c, 6) * mu * std::cos(6 * lon - 0.5) + a2 * 3e-6 * mu * mu * mu;
}

// Energy and enstrophy change only by the time scheme's truncation: the change shrinks with
// the step as the leapfrog's error does (as its square), and is small at the model's step.
TEST(HemisphereInvariants, KeptButForTheTimeTruncation) {
    for (const bool equivalent : {false, true}) {
        double energy_error[2], enstrophy_error[2];
        for (const int i : {0, 1}) {
            const HemisphereSettings settings = inviscid(equivalent, i == 0 ? 1800 : 900);
            const GaussianGrid grid = hemisphere_model_grid(settings);
            HemisphereModel model =
                start_hemisphere_model_from_streamfunction(on_grid(grid, interacting), settings);
            const HemisphereDiagnostics start = hemisphere_diagnostics(model);
            advance_hemisphere_model(model, 36);
            const HemisphereDiagnostics end = hemisphere_diagnostics(model);
            energy_error[i] = std::abs(end.total_energy / start.total_energy - 1);
            enstrophy_error[i] = std::abs(end.potential_enstrophy / start.potential_enstrophy - 1);
            if (!equivalent) {
                EXPECT_DOUBLE_EQ(end.kinetic_energy, end.total_energy);
                EXPECT_DOUBLE_EQ(end.enstrophy, end.potential_enstrophy);
            }
        }
        EXPECT_LT(energy_error[0], 1e-4);
        EXPECT_LT(enstrophy_error[0], 3e-4);
        EXPECT_LT(energy_error[1], energy_error[0] / 3);
        EXPECT_LT(enstrophy_error[1], enstrophy_error[0] / 3);
    }
}

}  // namespace
