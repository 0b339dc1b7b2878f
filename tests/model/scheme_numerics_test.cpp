// The numerics a teacher can add to the modern scheme: the fourth-order Jacobian, sixth-order
// hyperdiffusion and sub-steps by the Courant number, each against what it is meant to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "forecast/model/courant_sub_steps.h"
#include "forecast/model/fourth_order_jacobian.h"
#include "forecast/model/hyperdiffusion.h"
#include "forecast/model/time_loop.h"
#include "forecast/model/vorticity_advection.h"
#include "tests/model/model_input.h"

namespace {

constexpr double PI = std::numbers::pi;

// A wave of the given length along i carried by a uniform flow along i (b linear in j): the
// Jacobian over the exact one at the point, the share of its speed the wave moves at.
double speed_share(int wave_length, bool fourth) {
    GridField a, b;
    const double k = 2.0 * PI / wave_length;
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            a(i, j) = float(std::cos(k * i));
            b(i, j) = float(100.0 * j);  // rises southward (rows grow southward)
        }
    }
    // At a point where the wave's derivative is largest (sin k i = 1 or near it).
    double share = 0, exact_sum = 0;
    for (int i = 5; i <= 20; ++i) {
        const double jac =
            fourth ? fourth_order_jacobian(a, b, i, 10) : arakawa_jacobian(a, b, i, 10);
        // Unscaled, the Jacobian is 4 d2 J: (a_x b_y) * 4 with unit spacing, b_y = -100 northward.
        const double exact = -k * std::sin(k * i) * -100.0 * 4.0;
        share += jac * exact;
        exact_sum += exact * exact;
    }
    return share / exact_sum;
}

TEST(ModelFourthOrderJacobian, MovesShortWavesNearerTheirSpeed) {
    EXPECT_NEAR(speed_share(4, false), 2.0 / PI, 1e-4);         // 0.64
    EXPECT_NEAR(speed_share(4, true), 4.0 / (1.5 * PI), 1e-4);  // 0.85
    EXPECT_NEAR(speed_share(8, true), 0.988, 1e-3);
    EXPECT_NEAR(speed_share(8, false), 0.900, 1e-3);
}

// Arakawa's property: over fields that vanish near the edges, the sums of a J(a, b) and of
// b J(a, b) are 0 (no energy or enstrophy made by the advection).
TEST(ModelFourthOrderJacobian, KeepsEnergyAndEnstrophy) {
    GridField a, b;
    unsigned state = 2024;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return double(int(state >> 16) % 2000 - 1000) / 1000.0;
    };
    for (int i = 5; i <= 21; ++i)
        for (int j = 5; j <= 16; ++j) {
            a(i, j) = float(next());
            b(i, j) = float(next());
        }
    double energy = 0, enstrophy = 0, size = 0;
    for (int i = 3; i <= 23; ++i)
        for (int j = 3; j <= 18; ++j) {
            const double jac = fourth_order_jacobian(a, b, i, j);
            enstrophy += a(i, j) * jac;
            energy += b(i, j) * jac;
            size += std::fabs(a(i, j) * jac) + std::fabs(b(i, j) * jac);
        }
    EXPECT_LT(std::fabs(enstrophy), 1e-5 * size);
    EXPECT_LT(std::fabs(energy), 1e-5 * size);
}

TEST(ModelFourthOrderJacobian, IsAntisymmetricAndFallsBackNextToTheBoundary) {
    const ModelInput input = wave_input();
    ModelGrid grid;
    load_input(grid, input);
    GridField a, b;
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            a(i, j) = float(std::sin(0.4 * i) * std::cos(0.3 * j));
            b(i, j) = grid.geopotential[LEVEL_CURRENT](i, j);
        }
    }
    EXPECT_EQ(fourth_order_jacobian(a, a, 10, 10), 0.0f);
    EXPECT_NEAR(fourth_order_jacobian(a, b, 10, 10), -fourth_order_jacobian(b, a, 10, 10),
                1e-6 * std::fabs(fourth_order_jacobian(a, b, 10, 10)));

    grid.absolute_vorticity = a;
    compute_vorticity_advection_fourth_order(grid, 25, 20, grid.grid_spacing_squared,
                                             ForcingArea::everywhere);
    const GridField fourth = grid.vorticity_advection;
    compute_vorticity_advection_everywhere(grid, 25, 20, grid.grid_spacing_squared);
    const GridField second = grid.vorticity_advection;
    EXPECT_EQ(fourth(2, 10), second(2, 10));  // one point in: the second-order one
    EXPECT_EQ(fourth(12, 19), second(12, 19));
    EXPECT_NE(fourth(3, 10), second(3, 10));
    EXPECT_EQ(fourth(1, 10), fourth(2, 10));  // the boundary from its neighbour
}

TEST(ModelHyperdiffusion, TakesTheShortestWaveInItsTimeAndSparesTheLongOnes) {
    const double tau = hyperdiffusion_e_folding_seconds();
    EXPECT_NEAR(tau, 254000.0 / 30.0, 1e-6);  // 2.4 h
    const double span = 7200.0;
    const double g = hyperdiffusion_strength(span);
    EXPECT_NEAR(g, 1.0 - std::exp(-span / tau), 1e-15);

    struct Case {
        int wave_length;
        double response;  // 1 - g sin^6(pi / L) along one grid line
    };
    for (const Case c : {Case{2, 1.0}, Case{4, 0.125}, Case{8, 0.0031408}}) {
        SCOPED_TRACE(c.wave_length);
        GridField phi;
        for (int i = 1; i <= 25; ++i)
            for (int j = 1; j <= 20; ++j)
                phi(i, j) = float(1000.0 * std::cos(2.0 * PI * i / c.wave_length));
        const float before = phi(12, 10);
        apply_hyperdiffusion(phi, 25, 20, span);
        EXPECT_NEAR(phi(12, 10), before * (1.0 - g * c.response), 1e-3);
        EXPECT_EQ(phi(2, 10), float(1000.0 * std::cos(2.0 * PI * 2 / c.wave_length)));  // kept
    }

    // A uniform flow (a linear field) and the fixed boundary stay as they are.
    GridField linear;
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) linear(i, j) = float(55000.0 + 90.0 * i - 140.0 * j);
    GridField filtered = linear;
    apply_hyperdiffusion(filtered, 25, 20, span);
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) EXPECT_NEAR(filtered(i, j), linear(i, j), 0.004f);

    // A checkerboard of random sign never grows anywhere (the filter is a contraction).
    GridField noise;
    unsigned state = 12345;
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) {
            state = state * 1103515245u + 12345u;
            noise(i, j) = float(int(state >> 16) % 200 - 100);
        }
    double before = 0, after = 0;
    for (int i = 2; i <= 24; ++i)
        for (int j = 2; j <= 19; ++j) before += double(noise(i, j)) * noise(i, j);
    apply_hyperdiffusion(noise, 25, 20, span);
    for (int i = 2; i <= 24; ++i)
        for (int j = 2; j <= 19; ++j) after += double(noise(i, j)) * noise(i, j);
    EXPECT_LT(after, before);
}

// A uniform geostrophic flow of a given speed on an f-plane with map factor 1: f is 1e-4 s-1,
// or less for a flow so strong that the heights would leave those the model takes (at most
// 210 m a grid length, 4,000 m over the grid, centred on 4,750 m).
ModelInput uniform_flow(double speed_m_s) {
    ModelInput input = wave_input();
    const double f = std::min(1.0e-4, 210.0 * GRAVITY / (speed_m_s * GRID_SPACING_M));
    const double slope = speed_m_s * f / GRAVITY * GRID_SPACING_M;  // m of height a grid length
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            input.height_analysis(i, j) = float(4750.0 + slope * (j - 10.5));  // westerly
            input.coriolis(i, j) = float(f);
            input.map_factor(i, j) = 1.0f;
            input.initial_height_change(i, j) = 0.0f;
        }
    }
    return input;
}

TEST(ModelCourantSubSteps, DivideTheStepByTheStrongestWindAndKeepTheSavesOnTheHours) {
    struct Case {
        double speed;   // m/s
        int sub_steps;  // at 3600 s: C = speed * 3600 / 254 km
    };
    for (const Case c :
         {Case{10, 1}, Case{30, 1}, Case{40, 2}, Case{60, 2}, Case{80, 3}, Case{1000, 8}}) {
        SCOPED_TRACE(c.speed);
        ModelGrid grid;
        load_input(grid, uniform_flow(c.speed));
        EXPECT_NEAR(largest_grid_wind(grid.geopotential[LEVEL_PREVIOUS], grid.map_factor,
                                      grid.coriolis, 25, 20, GRID_SPACING_M),
                    c.speed, 0.01 * c.speed);
        EXPECT_EQ(courant_sub_steps(grid, 3600.0), c.sub_steps);
    }

    // With 3 sub-steps the hours shown and the maps are those of the one-hour step.
    ModelGrid grid;
    load_input(grid, uniform_flow(80));
    RunSettings settings;
    settings.time_step_seconds = 3600.0f;
    settings.smooth_every = 3.0f;
    settings.smoothing_parameter = 0.5f;
    settings.allowed_error_growth = 5.0f;
    ForecastScheme scheme = modern_scheme();
    scheme.courant_sub_steps = true;
    std::vector<float> hours;
    std::vector<int> maps;
    int smoothing_turns = 0;
    ForecastDisplay display;
    display.show_hour = [&](float hour) { hours.push_back(hour); };
    display.show_smoothing = [&](bool shown) { smoothing_turns += shown; };
    display.show_fields_and_wait = [&](int hour) {
        maps.push_back(hour);
        return hour == 0   ? MapContinuation::begin_time_steps
               : hour < 36 ? MapContinuation::next_time_step
                           : MapContinuation::height_change_maps;
    };
    ASSERT_EQ(run_forecast(grid, settings, scheme, display), ModelStatus::ok);
    EXPECT_EQ(grid.steps_taken, 108);
    ASSERT_EQ(hours.size(), 36u);
    for (size_t k = 0; k < hours.size(); ++k) EXPECT_NEAR(hours[k], k + 1.0, 1e-4);
    EXPECT_EQ(maps, (std::vector<int>{0, 12, 24, 36}));
    EXPECT_EQ(smoothing_turns, 12);  // every 3 hours, as with the one-hour step
}

// A run of 36 hours with every added ingredient keeps the physical checks of the modern scheme.
float largest_change(const ModelInput& input, const ForecastScheme& scheme) {
    ModelGrid grid;
    load_input(grid, input);
    RunSettings settings;
    settings.time_step_seconds = 3600.0f;
    settings.smooth_every = 3.0f;
    settings.smoothing_parameter = 0.5f;
    settings.allowed_error_growth = 5.0f;
    EXPECT_EQ(run_forecast(grid, settings, scheme, ForecastDisplay{}), ModelStatus::ok);
    float largest = 0;
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) {
            const float h = float(double(grid.geopotential[LEVEL_CURRENT](i, j)) / GRAVITY);
            largest = std::max(largest, std::fabs(h - input.height_analysis(i, j)));
        }
    return largest;
}

TEST(ModelSchemeNumerics, AUniformAndAZonalFlowStayWithEveryIngredient) {
    ForecastScheme scheme = modern_scheme();
    scheme.smoother = SmootherKind::off;
    scheme.hyperdiffusion = true;
    scheme.jacobian = JacobianOrder::fourth;
    scheme.courant_sub_steps = true;
    EXPECT_LE(largest_change(uniform_flow(40), scheme), 1.0f);

    ModelInput zonal = wave_input();
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) {
            zonal.height_analysis(i, j) = float(
                5400.0 +
                12.0 * (grid_projection::grid_to_latlon({double(i), double(j)}).lat_deg - 30.0));
            zonal.initial_height_change(i, j) = 0.0f;
        }
    EXPECT_LE(largest_change(zonal, scheme), 5.0f);
}

}  // namespace
