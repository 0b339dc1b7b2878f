// The forecast scheme's options and ingredients, and whole runs of the modern scheme that must
// keep what physics keeps: a uniform flow and a zonal flow stay as they are, and the energy and
// enstrophy of a real analysis stay within a fifth of their start over 36 hours.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>

#include "command_line/usage_messages.h"
#include "forecast/model/boundary_zone.h"
#include "forecast/model/change_smoother.h"
#include "forecast/model/forecast_scheme.h"
#include "forecast/model/run_checks.h"
#include "forecast/model/smoother.h"
#include "forecast/model/time_filter.h"
#include "forecast/model/time_loop.h"
#include "forecast/scheme_options/scheme_command_line.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_input.h"

namespace {

struct OptionCase {
    std::vector<std::string> args;
    bool accepted;
    std::string summary_or_error;
};

TEST(ModelSchemeOptions, PresetsThenIngredientsInAnyOrder) {
    const OptionCase cases[] = {
        {{}, true, "classic"},
        {{"--scheme", "modern"}, true, "modern"},
        {{"--scheme=modern"}, true, "modern"},
        {{"--beta", "on"}, true, "classic, --beta on"},
        // The preset is taken first wherever it stands.
        {{"--time-filter", "williams", "--scheme", "modern"},
         true,
         "modern, --time-filter williams"},
        {{"--scheme", "modern", "--boundary-zone", "0", "--forcing", "core"},
         true,
         "modern, --forcing core, --boundary-zone 0"},
        {{"--scheme", "classic", "--smoothing=both-levels", "--corner-rule", "linear"},
         true,
         "classic, --corner-rule linear, --smoothing both-levels"},
        {{"--smoothing", "scale-selective", "--beta", "on"},
         true,
         "classic, --beta on, --smoothing scale-selective"},
        {{"--scheme", "modern", "--jacobian", "fourth", "--sub-steps=courant", "--hyperdiffusion",
          "on", "--smoothing", "off"},
         true,
         "modern, --smoothing off, --hyperdiffusion on, --jacobian fourth, --sub-steps courant"},
        {{"--relative-vorticity", "local-f", "--helmholtz", "local-f"},
         true,
         "classic, --relative-vorticity local-f, --helmholtz local-f"},
        {{"--scheme", "modern", "--helmholtz", "constant"}, true, "modern, --helmholtz constant"},
        {{"--scheme", "modern", "--smoothing", "change"}, true, "modern, --smoothing change"},
        {{"--smoothing=change-scale-selective", "--scheme", "modern"},
         true,
         "modern, --smoothing change-scale-selective"},
        {{"--smoothing", "field"},
         false,
         "--smoothing field: it takes current-level, both-levels, interior, scale-selective, "
         "change, change-scale-selective or off"},
        {{"--zone-where", "inflow", "--scheme", "modern", "--outflow=radiation"},
         true,
         "modern, --outflow radiation, --zone-where inflow"},
        {{"--relative-vorticity", "flux-form"}, true, "classic, --relative-vorticity flux-form"},
        {{"--scheme", "modern", "--relative-vorticity", "local-f"},
         true,
         "modern, --relative-vorticity local-f"},
        {{"--relative-vorticity", "flux"},
         false,
         "--relative-vorticity flux: it takes mean-f, local-f or flux-form"},
        {{"--equivalent-barotropic", "on", "--scheme", "modern"},
         true,
         "modern, --equivalent-barotropic on"},
        {{"--equivalent-barotropic", "yes"},
         false,
         "--equivalent-barotropic yes: it takes off or on"},
        {{"--outflow", "open"}, false, "--outflow open: it takes fixed or radiation"},
        {{"--zone-where", "out"}, false, "--zone-where out: it takes all or inflow"},
        {{"--jacobian", "4"}, false, "--jacobian 4: it takes second or fourth"},
        {{"--sub-steps", "on"}, false, "--sub-steps on: it takes off or courant"},
        {{"--helmholtz", "local"}, false, "--helmholtz local: it takes constant or local-f"},
        {{"--scheme", "new"}, false, "--scheme new: it takes classic or modern"},
        {{"--boundary-zone", "5"},
         false,
         "--boundary-zone 5: it takes a number of rows from 0 to 4"},
        {{"--boundary-zone", "-1"},
         false,
         "--boundary-zone -1: it takes a number of rows from 0 to 4"},
        {{"--forcing", "all"}, false, "--forcing all: it takes core or everywhere"},
        {{"--time-filter", "ra"},
         false,
         "--time-filter ra: it takes off, robert-asselin or williams"},
        {{"--beta"}, false, "--beta needs a value (--beta on|off)"},
    };
    for (const OptionCase& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--keep-me");
        ForecastScheme scheme;
        SCOPED_TRACE(c.summary_or_error);
        std::string error;
        try {
            take_scheme_options(args, scheme);
        } catch (const UsageError& refused) {
            error = refused.what();
        }
        EXPECT_EQ(error.empty(), c.accepted) << error;
        if (c.accepted) {
            EXPECT_EQ(scheme_summary(scheme), c.summary_or_error);
            EXPECT_EQ(args, std::vector<std::string>{"--keep-me"});  // only its own are taken
        } else {
            EXPECT_EQ(error, c.summary_or_error);
            EXPECT_EQ(scheme, ForecastScheme{});  // nothing taken
        }
    }
}

// After "--" every argument is the program's own, even one named like a scheme option.
TEST(ModelSchemeOptions, NothingAfterTheEndOfOptionsIsTaken) {
    std::vector<std::string> args{"--scheme=modern", "file.50R", "--", "--beta", "off"};
    ForecastScheme scheme;
    take_scheme_options(args, scheme);
    EXPECT_EQ(scheme, modern_scheme());
    EXPECT_EQ(args, (std::vector<std::string>{"file.50R", "--", "--beta", "off"}));
}

// Every value of every option is parsed into its field and read back under its own name, and
// the table's classic column is the record's defaults.
TEST(ModelSchemeOptions, EveryValueOfTheTableRoundTrips) {
    EXPECT_EQ(classic_scheme(), ForecastScheme{});
    EXPECT_NE(modern_scheme(), classic_scheme());
    const std::vector<std::string> classic_lines = scheme_settings_lines(classic_scheme());
    for (size_t k = 0; k < scheme_options().size(); ++k) {
        const SchemeOption& option = scheme_options()[k];
        EXPECT_EQ(classic_lines[k], std::string(option.name) + " " + std::string(option.classic));
        for (const SchemeValue& v : option.values) {
            std::vector<std::string> args{"--" + std::string(option.name) + "=" +
                                          std::string(v.name)};
            ForecastScheme scheme;
            take_scheme_options(args, scheme);
            EXPECT_EQ(option.get(scheme), v.code) << args[0];
            EXPECT_EQ(scheme_settings_lines(scheme)[k],
                      std::string(option.name) + " " + std::string(v.name));
            // No other field moved.
            size_t changed = 0;
            for (const SchemeOption& other : scheme_options())
                changed += other.get(scheme) != other.get(classic_scheme());
            EXPECT_EQ(changed, v.name == option.classic ? 0u : 1u) << args[0];
        }
    }
}

// The option table of docs/model.md names every option, its values and its classic and modern
// values, as the table of the code has them, and nothing else.
TEST(ModelSchemeOptions, TheDocsTableListsEveryOptionAndValue) {
    std::ifstream docs("docs/model.md");
    ASSERT_TRUE(docs) << "docs/model.md";
    std::map<std::string, std::vector<std::string>> rows;  // option name: its cells
    std::string line;
    while (std::getline(docs, line)) {
        if (line.rfind("| `--", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::string cell;
        for (size_t k = 1; k < line.size(); ++k) {
            if (line[k] == '|' && line[k - 1] != '\\') {
                cells.push_back(cell.substr(cell.find_first_not_of(' ')));
                cells.back().erase(cells.back().find_last_not_of(' ') + 1);
                cell.clear();
            } else {
                cell += line[k];
            }
        }
        const std::string first = cells.at(0);
        rows[first.substr(3, first.find_first_of(" `", 3) - 3)] = cells;
    }
    for (const SchemeOption& option : scheme_options()) {
        SCOPED_TRACE(option.name);
        const auto row = rows.find(std::string(option.name));
        ASSERT_NE(row, rows.end());
        std::string synopsis;
        if (!option.value_name.empty()) {
            synopsis = std::string(option.value_name);
        } else {
            for (const SchemeValue& v : option.values)
                synopsis += (synopsis.empty() ? "" : "\\|") + std::string(v.name);
        }
        const std::vector<std::string>& cells = row->second;
        EXPECT_EQ(cells.at(0).rfind("`--" + std::string(option.name) + " " + synopsis + "`", 0), 0u)
            << cells.at(0);
        EXPECT_EQ(cells.at(1), option.classic);
        EXPECT_EQ(cells.at(2), option.modern);
        rows.erase(row);
    }
    for (const auto& [name, cells] : rows) ADD_FAILURE() << "docs/model.md names --" << name;
}

// A linear field (a uniform geostrophic flow) keeps every value with the linear corner rule;
// the classic corners move. A checkerboard is damped at the corner as along the edge.
TEST(ModelSchemeSmoother, LinearCornersKeepALinearFieldAndDampTheCheckerboard) {
    ModelGrid grid;
    auto linear = [](int i, int j) { return float(55000.0 + 300.0 * i - 170.0 * j); };
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) grid.geopotential[2](i, j) = linear(i, j);
    ModelGrid classic = grid;
    smooth_geopotential_linear_corners(grid, 25, 20, 0.5f);
    smooth_geopotential(classic, 25, 20, 0.5f);
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) EXPECT_EQ(grid.geopotential[2](i, j), linear(i, j));
    EXPECT_NE(classic.geopotential[2](1, 1), linear(1, 1));

    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) grid.geopotential[2](i, j) = (i + j) % 2 ? -1.0f : 1.0f;
    smooth_geopotential_linear_corners(grid, 25, 20, 0.5f);
    EXPECT_EQ(grid.geopotential[2](1, 1), 0.0f);
    EXPECT_EQ(grid.geopotential[2](25, 20), 0.0f);
}

// Smoothing the change keeps the start to the bit, however rough it is, and takes out a
// two-grid-length change (which the plain weights at s = 0.5 remove exactly) without touching
// the boundary, whose change is 0.
TEST(ModelSchemeSmoother, SmoothingTheChangeKeepsTheStartAndRemovesACheckerboardChange) {
    GridField start;
    for (int i = 1; i <= 25; ++i)
        for (int j = 1; j <= 20; ++j) start(i, j) = float(55000.0 + 40.0 * ((i * 7 + j * 3) % 5));
    for (const LevelSmoother smooth :
         {LevelSmoother(smooth_geopotential), LevelSmoother(smooth_and_desmooth_interior)}) {
        ModelGrid grid;
        grid.geopotential[2] = start;
        smooth_change_from_start(grid, start, 25, 20, 0.5f, smooth);
        for (int i = 1; i <= 25; ++i)
            for (int j = 1; j <= 20; ++j) ASSERT_EQ(grid.geopotential[2](i, j), start(i, j));

        for (int i = 2; i <= 24; ++i)
            for (int j = 2; j <= 19; ++j)
                grid.geopotential[2](i, j) = start(i, j) + ((i + j) % 2 ? -30.0f : 30.0f);
        smooth_change_from_start(grid, start, 25, 20, 0.5f, smooth);
        // Within two points of the boundary the change meets the boundary's zero and is only
        // damped (the desmoother spreads that one point further).
        for (int i = 1; i <= 25; ++i) {
            for (int j = 1; j <= 20; ++j) {
                const bool boundary = i == 1 || i == 25 || j == 1 || j == 20;
                const bool inner = i >= 4 && i <= 22 && j >= 4 && j <= 17;
                if (boundary || inner) {
                    ASSERT_EQ(grid.geopotential[2](i, j), start(i, j)) << i << ", " << j;
                }
            }
        }
    }
}

TEST(ModelSchemeBoundaryZone, RelaxesTheRowsNextToTheBoundaryAndFadesInward) {
    const double d = GRID_SPACING_M;
    const double crossing = d / BOUNDARY_SIGNAL_SPEED_M_S;  // s, about 2.4 h
    EXPECT_NEAR(boundary_zone_rate(1, 3, d), 0.5625 / crossing, 1e-12);
    EXPECT_NEAR(boundary_zone_rate(3, 3, d), 0.0625 / crossing, 1e-12);
    EXPECT_EQ(boundary_zone_rate(4, 3, d), 0.0);

    GridField level, target;
    fill_constant(level, 100.0f);
    fill_constant(target, 0.0f);
    relax_boundary_zone(level, target, 25, 20, 3, 7200.0);
    EXPECT_EQ(level(1, 10), 100.0f);  // the boundary itself is the fixed one
    const double r = 7200.0 * boundary_zone_rate(1, 3, d);
    EXPECT_FLOAT_EQ(level(2, 10), float(100.0 / (1.0 + r)));
    EXPECT_LT(level(2, 10), level(3, 10));
    EXPECT_LT(level(3, 10), level(4, 10));
    EXPECT_LT(level(4, 10), 100.0f);
    EXPECT_EQ(level(5, 10), 100.0f);  // the free interior
    EXPECT_EQ(level(13, 10), 100.0f);
}

// A pure odd/even oscillation: the Robert-Asselin filter pulls the middle level toward its
// neighbours; Williams' variant shares the change with the new level.
TEST(ModelSchemeTimeFilter, DampsTheOddEvenOscillation) {
    for (TimeFilter filter : {TimeFilter::robert_asselin, TimeFilter::williams}) {
        ModelGrid grid;
        fill_constant(grid.geopotential[1], 1.0f);
        fill_constant(grid.geopotential[2], -1.0f);
        fill_constant(grid.geopotential[3], 1.0f);
        (filter == TimeFilter::williams ? williams_filter : robert_asselin_filter)(grid, 25, 20);
        const double d = TIME_FILTER_COEFFICIENT * 4.0;
        if (filter == TimeFilter::robert_asselin) {
            EXPECT_FLOAT_EQ(grid.geopotential[2](9, 9), float(-1.0 + d));
            EXPECT_EQ(grid.geopotential[3](9, 9), 1.0f);
        } else {
            EXPECT_FLOAT_EQ(grid.geopotential[2](9, 9), float(-1.0 + WILLIAMS_ALPHA * d));
            EXPECT_FLOAT_EQ(grid.geopotential[3](9, 9), float(1.0 - (1.0 - WILLIAMS_ALPHA) * d));
        }
        EXPECT_EQ(grid.geopotential[2](1, 9), -1.0f);  // the boundary is fixed
    }
}

// The checks see a pure odd/even oscillation at its amplitude and a smooth change as none.
TEST(ModelRunChecks, MeasureTheOddEvenAmplitudeAndTheHeightRange) {
    ModelGrid grid;
    RunChecks& checks = grid.run_checks;
    const double g = GRAVITY;
    auto levels = [&](int n, double odd_even_m, double trend_m_per_step) {
        for (int level = 1; level <= 3; ++level) {
            const int step = n + level - 2;
            const double height =
                5500.0 + trend_m_per_step * step + odd_even_m * (step % 2 == 0 ? 1.0 : -1.0);
            fill_constant(grid.geopotential[level], float(height * g));
        }
    };
    for (int n = 1; n <= 10; ++n) {
        levels(n, 0.0, 3.0);
        check_step(checks, grid, float(n));
    }
    EXPECT_LT(computational_mode_amplitude(checks), 0.01f);
    EXPECT_TRUE(run_warnings(checks).empty());
    for (int n = 11; n <= 20; ++n) {
        levels(n, 12.0, 3.0);
        check_step(checks, grid, float(n));
    }
    EXPECT_NEAR(computational_mode_amplitude(checks), 12.0f, 0.01f);
    ASSERT_EQ(run_warnings(checks).size(), 1u);
    EXPECT_EQ(run_warnings(checks)[0].rfind("computational mode: the odd/even-step oscillation "
                                            "reaches 12.0 m",
                                            0),
              0u);

    grid.geopotential[3](7, 8) = float(6150.0 * g);
    grid.geopotential[3](3, 4) = float(4500.0 * g);
    check_step(checks, grid, 21.0f);
    const std::vector<std::string> warnings = run_warnings(checks);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[1],
              "heights: 4500 m at grid point (3, 4) at hour 21.0, below the "
              "plausible 4600 m");
    EXPECT_EQ(warnings[2],
              "heights: 6150 m at grid point (7, 8) at hour 21.0, above the "
              "plausible 6100 m");
}

RunSettings bundled_settings() {
    RunSettings settings = ordinary_settings();
    settings.allowed_error_growth = 5.0f;  // as the bundled KOVRA.d
    return settings;
}

// Runs 36 hours and returns the largest height change (m) from the start at any point.
float largest_change(const ModelInput& input, const ForecastScheme& scheme) {
    ModelGrid grid;
    load_input(grid, input);
    EXPECT_EQ(run_forecast(grid, bundled_settings(), scheme, ForecastDisplay{}), ModelStatus::ok);
    float largest = 0;
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            const float h = float(double(grid.geopotential[LEVEL_CURRENT](i, j)) / GRAVITY);
            largest = std::max(largest, std::fabs(h - input.height_analysis(i, j)));
        }
    }
    return largest;
}

// The modern scheme with the boundary moving where the flow leaves, with the zone only where it
// enters, and with both.
ForecastScheme radiation_scheme() {
    ForecastScheme scheme = modern_scheme();
    scheme.open_outflow = true;
    return scheme;
}

ForecastScheme inflow_zone_scheme() {
    ForecastScheme scheme = modern_scheme();
    scheme.zone_at_inflow_only = true;
    return scheme;
}

ForecastScheme open_boundary_scheme() {
    ForecastScheme scheme = radiation_scheme();
    scheme.zone_at_inflow_only = true;
    return scheme;
}

// The modern scheme with the smoother acting on the forecast's change since the analysis.
ForecastScheme change_smoothing_scheme(SmootherKind kind) {
    ForecastScheme scheme = modern_scheme();
    scheme.smoother = kind;
    return scheme;
}

// The modern scheme with the relative vorticity carried by the equivalent-barotropic wind.
ForecastScheme equivalent_barotropic_scheme() {
    ForecastScheme scheme = modern_scheme();
    scheme.equivalent_barotropic = true;
    return scheme;
}

TEST(ModelModernScheme, AUniformFlowStaysWithinOneMetre) {
    ModelInput input = wave_input();
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            input.height_analysis(i, j) = float(5600.0 + 9.0 * i - 14.0 * j);  // about 15 m/s
            input.coriolis(i, j) = 1.0e-4f;  // on an f-plane a uniform flow is a steady one
            input.initial_height_change(i, j) = 0.0f;
        }
    }
    EXPECT_LE(largest_change(input, modern_scheme()), 1.0f);
    EXPECT_LE(largest_change(input, radiation_scheme()), 1.0f);
    EXPECT_LE(largest_change(input, inflow_zone_scheme()), 1.0f);
    EXPECT_LE(largest_change(input, open_boundary_scheme()), 1.0f);
    EXPECT_LE(largest_change(input, change_smoothing_scheme(SmootherKind::change)), 1.0f);
    EXPECT_LE(largest_change(input, change_smoothing_scheme(SmootherKind::change_scale_selective)),
              1.0f);
    EXPECT_LE(largest_change(input, equivalent_barotropic_scheme()), 1.0f);
    // The classic corners move it (the reason for the linear rule).
    EXPECT_GT(largest_change(input, classic_scheme()), 5.0f);
}

TEST(ModelModernScheme, AZonalFlowStaysWithinFiveMetres) {
    ModelInput input = wave_input();  // the Coriolis parameter and map factor of the projection
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            // Westerlies of about 10 m/s at 45 N: 12 m of height per degree of latitude.
            input.height_analysis(i, j) = float(
                5400.0 +
                12.0 * (grid_projection::grid_to_latlon({double(i), double(j)}).lat_deg - 30.0));
            input.initial_height_change(i, j) = 0.0f;
        }
    }
    EXPECT_LE(largest_change(input, modern_scheme()), 5.0f);
    // Smoothing the change leaves a steady flow's start alone (0.06 m), smoothing the field on
    // both levels moves it by 9 m.
    EXPECT_LE(largest_change(input, change_smoothing_scheme(SmootherKind::change)), 0.5f);
    EXPECT_LE(largest_change(input, change_smoothing_scheme(SmootherKind::change_scale_selective)),
              0.5f);
    EXPECT_GT(largest_change(input, change_smoothing_scheme(SmootherKind::both_levels)), 5.0f);
    // Each boundary option alone keeps it too with the smoother that spares the long waves
    // (with the preset's plain smoothing of the interior the radiation condition moves it by
    // 5.0 m, both options together by more).
    ForecastScheme radiation = radiation_scheme(), inflow_zone = inflow_zone_scheme();
    radiation.smoother = inflow_zone.smoother = SmootherKind::scale_selective;
    EXPECT_LE(largest_change(input, radiation), 5.0f);
    EXPECT_LE(largest_change(input, inflow_zone), 5.0f);
    EXPECT_LE(largest_change(input, equivalent_barotropic_scheme()), 5.0f);
}

struct Budget {
    double energy = 0;     // sum of the geostrophic wind squared, m2 s-2
    double enstrophy = 0;  // sum of the relative vorticity squared, s-2
};

// Over the interior points, from heights h (m): the geostrophic wind from centred differences
// and the relative vorticity from the five-point Laplacian, both with the local map factor
// and Coriolis parameter.
Budget budget(const GridField& h, const ModelInput& input) {
    Budget b;
    const double d = GRID_SPACING_M;
    for (int j = 2; j <= 19; ++j) {
        for (int i = 2; i <= 24; ++i) {
            const double k = GRAVITY * input.map_factor(i, j) / input.coriolis(i, j);
            const double u = k * (double(h(i, j + 1)) - h(i, j - 1)) / (2 * d);
            const double v = k * (double(h(i + 1, j)) - h(i - 1, j)) / (2 * d);
            const double lap =
                double(h(i + 1, j)) + h(i - 1, j) + h(i, j + 1) + h(i, j - 1) - 4.0 * h(i, j);
            const double zeta = k * input.map_factor(i, j) * lap / (d * d);
            b.energy += u * u + v * v;
            b.enstrophy += zeta * zeta;
        }
    }
    return b;
}

// The classic scheme's odd/even oscillation builds energy (a closed high forms over Alabama);
// the modern one does not, and its smoothing, which removes the two-grid-length waves the
// Jacobian cannot carry, takes a part of the compact cut-off low's enstrophy; smoothing only
// the change since the analysis takes less of it. The figures are printed for docs/model.md.
TEST(ModelModernScheme, NeitherBuildsNorLosesMostOfTheSamplesEnergy) {
    const auto input = analysis_input(
        std::string(SOURCE_ROOT) + "/tools/data_sources/analyses/eta_1995102400_grid6_500hpa.txt");
    ASSERT_TRUE(input);
    const Budget start = budget(input->height_analysis, *input);
    double modern_energy = 0, modern_enstrophy = 0;  // modern_scheme() comes before the others
    for (const ForecastScheme& scheme :
         {classic_scheme(), modern_scheme(), radiation_scheme(), inflow_zone_scheme(),
          open_boundary_scheme(), change_smoothing_scheme(SmootherKind::both_levels),
          change_smoothing_scheme(SmootherKind::change),
          change_smoothing_scheme(SmootherKind::change_scale_selective),
          equivalent_barotropic_scheme(), change_smoothing_scheme(SmootherKind::scale_selective)}) {
        ModelGrid grid;
        load_input(grid, *input);
        ASSERT_EQ(run_forecast(grid, bundled_settings(), scheme, ForecastDisplay{}),
                  ModelStatus::ok);
        GridField heights;
        for (int i = 1; i <= 25; ++i)
            for (int j = 1; j <= 20; ++j) heights(i, j) = grid.display_heights(i, j) * 10.0f;
        const Budget end = budget(heights, *input);
        const double energy = end.energy / start.energy;
        const double enstrophy = end.enstrophy / start.enstrophy;
        std::printf("%s: 36-h energy %.2f, enstrophy %.2f of the analysis's\n",
                    scheme_summary(scheme).c_str(), energy, enstrophy);
        if (scheme == modern_scheme()) {
            // The plain smoother on both levels takes about half the energy and most of the
            // enstrophy of the sample's compact low (0.51 and 0.12), but builds none.
            EXPECT_GT(energy, 0.45);
            EXPECT_LT(energy, 1.1);
            EXPECT_GT(enstrophy, 0.1);
            EXPECT_LT(enstrophy, 1.1);
            modern_energy = energy;
            modern_enstrophy = enstrophy;
        } else if (scheme.smoother == SmootherKind::scale_selective) {
            // The smoother-desmoother spares the waves of four grid lengths and more.
            EXPECT_GT(energy, 0.6);
            EXPECT_GT(enstrophy, 0.35);
            EXPECT_LT(enstrophy, 1.1);
        } else if (scheme.smoother == SmootherKind::change ||
                   scheme.smoother == SmootherKind::change_scale_selective) {
            // Smoothing only what the forecast added keeps more of the analysed waves, and the
            // fixed boundary (corners too) keeps its start to the bit.
            EXPECT_GE(energy, modern_energy);
            EXPECT_GT(enstrophy, modern_enstrophy);
            EXPECT_LT(enstrophy, 1.1);
            const GridField& phi = grid.geopotential[LEVEL_CURRENT];
            for (int i = 1; i <= 25; ++i) {
                for (int j = 1; j <= 20; ++j) {
                    if (i == 1 || i == 25 || j == 1 || j == 20) {
                        ASSERT_EQ(phi(i, j), grid.initial_geopotential(i, j)) << i << ", " << j;
                    }
                }
            }
        } else if (is_classic(scheme)) {
            EXPECT_GT(energy, 1.3);  // the classic scheme's spurious growth
        }
    }
}

}  // namespace
