// The equivalent-barotropic level of the wind profile, and the forcing that carries the
// relative vorticity by its wind while the planetary vorticity keeps the level's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "forecast/model/absolute_vorticity.h"
#include "forecast/model/equivalent_barotropic.h"
#include "forecast/model/forecast_scheme.h"
#include "forecast/model/time_loop.h"
#include "forecast/model/vorticity_advection.h"
#include "tests/model/model_input.h"

namespace {

// The mean over the column (in pressure, so by mass) of A(p)^power, by Simpson's rule.
double column_mean(int power) {
    const int parts = 1000;
    const double top = TROPOPAUSE_PRESSURE_HPA;
    const double h = (SURFACE_PRESSURE_HPA - top) / parts;
    double sum = 0;
    for (int k = 0; k <= parts; ++k) {
        const double weight = k == 0 || k == parts ? 1.0 : (k % 2 ? 4.0 : 2.0);
        double a = 1;
        for (int n = 0; n < power; ++n) a *= wind_profile_factor(top + k * h);
        sum += weight * a;
    }
    return sum * h / 3.0 / (SURFACE_PRESSURE_HPA - top);
}

TEST(ModelEquivalentBarotropic, TheProfilesLevelLiesJustAbove500Hectopascals) {
    EXPECT_NEAR(column_mean(1), 1.0, 1e-12);  // A is the wind over the column's mean
    EXPECT_NEAR(column_mean(2), MEAN_SQUARED_WIND_FACTOR, 1e-12);
    EXPECT_EQ(wind_profile_factor(SURFACE_PRESSURE_HPA), 0.0);
    // The level where A = <A^2>: A grows linearly from the surface to the tropopause.
    const double level =
        SURFACE_PRESSURE_HPA -
        (MEAN_SQUARED_WIND_FACTOR / 2.0) * (SURFACE_PRESSURE_HPA - TROPOPAUSE_PRESSURE_HPA);
    EXPECT_NEAR(wind_profile_factor(level), MEAN_SQUARED_WIND_FACTOR, 1e-12);
    EXPECT_NEAR(level, 488.63, 0.01);
    EXPECT_NEAR(EQUIVALENT_BAROTROPIC_FACTOR, 1.02215, 1e-5);
}

ModelGrid sample_grid() {
    const auto input = analysis_input(
        std::string(SOURCE_ROOT) + "/tools/data_sources/analyses/eta_1995102400_grid6_500hpa.txt");
    EXPECT_TRUE(input);
    ModelGrid grid;
    load_input(grid, *input);
    return grid;
}

// J(w zeta + f, phi) = w J(zeta, phi) + J(f, phi) in every form of the relative vorticity:
// the planetary vorticity is not weighted, and with weight 1 the bits are those without it.
TEST(ModelEquivalentBarotropic, OnlyTheRelativeVorticityIsWeighted) {
    const ModelGrid grid = sample_grid();
    const GridField& phi = grid.geopotential[LEVEL_CURRENT];
    const float w = EQUIVALENT_BAROTROPIC_FACTOR;
    const VorticityTerms forms[] = {
        {false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}};
    for (const VorticityTerms& form : forms) {
        SCOPED_TRACE(int(form.beta) + 2 * int(form.local_f) + 4 * int(form.flux_form));
        auto vorticity = [&](VorticityTerms terms, GridField& eta, GridField* shown) {
            scheme_absolute_vorticity_of(phi, grid.map_factor, grid.coriolis, 25, 20,
                                         grid.grid_spacing_squared, grid.mean_coriolis, terms, eta,
                                         shown);
        };
        GridField plain, weighted, shown, planetary;
        vorticity(form, plain, nullptr);
        VorticityTerms with_weight = form;
        with_weight.relative_weight = w;
        vorticity(with_weight, weighted, &shown);
        for (int i = 1; i <= 25; ++i) {
            for (int j = 1; j <= 20; ++j) {
                ASSERT_EQ(shown(i, j), plain(i, j));
                planetary(i, j) = form.beta ? grid.coriolis(i, j) : VORTICITY_OFFSET;
            }
        }
        // The Jacobian rounds its terms to float: compared to the largest forcing of the grid.
        double largest = 0;
        for (int i = 2; i <= 24; ++i)
            for (int j = 2; j <= 19; ++j)
                largest = std::max(largest, double(std::fabs(arakawa_jacobian(plain, phi, i, j))));
        int interior_points = 0;
        for (int i = 2; i <= 24; ++i) {
            for (int j = 2; j <= 19; ++j) {
                const double relative = double(plain(i, j)) - planetary(i, j);
                EXPECT_NEAR(double(weighted(i, j)) - planetary(i, j), w * relative,
                            2.5e-7 * std::fabs(plain(i, j)));  // two roundings to float
                const double from_planetary = arakawa_jacobian(planetary, phi, i, j);
                const double expected =
                    w * (double(arakawa_jacobian(plain, phi, i, j)) - from_planetary) +
                    from_planetary;
                EXPECT_NEAR(arakawa_jacobian(weighted, phi, i, j), expected, 1e-4 * largest);
                interior_points += std::fabs(relative) > 1e-6;
            }
        }
        EXPECT_GT(interior_points, 300);  // the sample's vorticity is not flat

        GridField unit;
        VorticityTerms unit_weight = form;
        unit_weight.relative_weight = 1.0f;
        vorticity(unit_weight, unit, nullptr);
        for (int i = 1; i <= 25; ++i)
            for (int j = 1; j <= 20; ++j) ASSERT_EQ(unit(i, j), plain(i, j));
    }
}

// The analysis map shows the vorticity as it is; only the forecast changes.
TEST(ModelEquivalentBarotropic, TheMapsShowTheUnweightedVorticity) {
    ForecastScheme scheme = modern_scheme();
    scheme.equivalent_barotropic = true;
    GridField shown[2];
    GridField heights_36h[2];
    int run = 0;
    for (const ForecastScheme& s : {modern_scheme(), scheme}) {
        ModelGrid grid = sample_grid();
        ForecastDisplay display;
        display.show_analysis_panel = [&] { shown[run] = grid.display_vorticity; };
        ASSERT_EQ(run_forecast(grid, ordinary_settings(), s, display), ModelStatus::ok);
        heights_36h[run] = grid.display_heights;
        ++run;
    }
    EXPECT_EQ(shown[0].values, shown[1].values);
    EXPECT_NE(heights_36h[0].values, heights_36h[1].values);
}

}  // namespace
