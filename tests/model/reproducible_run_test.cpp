// The forecast is the same to the bit on every machine and with every compiler that keeps to
// the build's rules (double evaluation, no fused multiply-add, no fast-math). The input here is
// made with plain arithmetic only, so it is itself the same everywhere; the fingerprint of the
// fields after 36 hours was taken when the model was written. A change to the model's numbers
// changes it on purpose; any other change to it means results now depend on the machine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "forecast/model/time_loop.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_input.h"

namespace {

ModelInput arithmetic_input() {
    ModelInput input;
    for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
            const int wave = ((i * 5) % 16 < 8 ? (i * 5) % 8 : 8 - (i * 5) % 8) - 4;  // -4..4
            input.height_analysis(i, j) =
                float(5450.0 + 22.0 * j + 15.0 * wave * (j % 7 + 1) / 4.0);
            input.coriolis(i, j) = float(1.4e-4 - 2.5e-6 * j);
            input.map_factor(i, j) = float(0.9 + 0.012 * j + 0.0004 * (i - 13) * (i - 13));
            input.initial_height_change(i, j) = (i + j) % 5 == 0 ? MISSING_VALUE : float(j - i);
        }
    }
    return input;
}

uint64_t fingerprint(const GridField& field, uint64_t hash) {
    for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
            uint32_t bits;
            const float value = field(i, j);
            std::memcpy(&bits, &value, 4);
            for (int b = 0; b < 4; ++b) {
                hash ^= (bits >> (8 * b)) & 0xFFu;
                hash *= 1099511628211ull;  // FNV-1a
            }
        }
    }
    return hash;
}

uint64_t run_fingerprint(const ForecastScheme& scheme) {
    ModelGrid grid;
    load_input(grid, arithmetic_input());
    DisplayLog log;
    EXPECT_EQ(run_forecast(grid, ordinary_settings(), scheme, recording_display(log)),
              ModelStatus::ok);
    uint64_t hash = 14695981039346656037ull;
    hash = fingerprint(grid.display_heights, hash);
    hash = fingerprint(grid.display_vorticity, hash);
    for (int k = 1; k <= 3; ++k) hash = fingerprint(grid.height_change[k], hash);
    hash = fingerprint(grid.geopotential_tendency, hash);
    return hash;
}

TEST(ModelReproducibleRun, FieldsAfterThirtySixHoursKeepTheirFingerprint) {
    ModelGrid grid;
    load_input(grid, arithmetic_input());
    DisplayLog log;
    ASSERT_EQ(run_forecast(grid, ordinary_settings(), classic_scheme(), recording_display(log)),
              ModelStatus::ok);
    uint64_t hash = 14695981039346656037ull;
    hash = fingerprint(grid.display_heights, hash);
    hash = fingerprint(grid.display_vorticity, hash);
    for (int k = 1; k <= 3; ++k) hash = fingerprint(grid.height_change[k], hash);
    hash = fingerprint(grid.geopotential_tendency, hash);
    EXPECT_EQ(hash, 7524667395536054801ull) << hash;
    // Naming the classic scheme is the same run.
    EXPECT_EQ(run_fingerprint(classic_scheme()), hash);
}

// The modern scheme keeps the same rules, so it too gives the same bits everywhere; every
// ingredient, the time filters included, takes part in one fingerprint or another.
TEST(ModelReproducibleRun, TheModernSchemeKeepsItsFingerprint) {
    EXPECT_EQ(run_fingerprint(modern_scheme()), 8302259425912660907ull)
        << run_fingerprint(modern_scheme());
    // The preset of before, with the smoother-desmoother, to the bit as it was.
    ForecastScheme sparing = modern_scheme();
    sparing.smoother = SmootherKind::scale_selective;
    EXPECT_EQ(run_fingerprint(sparing), 3324742478245528146ull) << run_fingerprint(sparing);
    ForecastScheme filtered = modern_scheme();
    filtered.time_filter = TimeFilter::williams;
    filtered.smoother = SmootherKind::both_levels;
    EXPECT_EQ(run_fingerprint(filtered), 14997551481790885739ull) << run_fingerprint(filtered);
    ForecastScheme numerics = modern_scheme();
    numerics.smoother = SmootherKind::off;
    numerics.hyperdiffusion = true;
    numerics.jacobian = JacobianOrder::fourth;
    numerics.courant_sub_steps = true;
    EXPECT_EQ(run_fingerprint(numerics), 12765058523419431420ull) << run_fingerprint(numerics);
    ForecastScheme boundary = sparing;
    boundary.open_outflow = true;
    boundary.zone_at_inflow_only = true;
    EXPECT_EQ(run_fingerprint(boundary), 7474744015181559911ull) << run_fingerprint(boundary);
    ForecastScheme change = modern_scheme();
    change.smoother = SmootherKind::change;
    EXPECT_EQ(run_fingerprint(change), 610767217969620289ull) << run_fingerprint(change);
    change.smoother = SmootherKind::change_scale_selective;
    EXPECT_EQ(run_fingerprint(change), 8489638323146039356ull) << run_fingerprint(change);
}

}  // namespace
