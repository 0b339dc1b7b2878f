// The sample input 102400Z.50R: its record blocks as KOVRA reads them, and a plausible
// analysis (the closed low over the Midwest of that day).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "model_grid/grid_projection.h"
#include "tests/tools/data_test_support.h"

namespace {

struct SampleFile {
    std::string bytes = read_whole_file(data_path("102400Z.50R"));
    // Field i (1..25) of record r (from 1), little-endian IEEE single.
    float field(int r, int i) const {
        const size_t at = static_cast<size_t>(r - 1) * 100 + static_cast<size_t>(i - 1) * 4;
        uint32_t bits = 0;
        for (int b = 0; b < 4; ++b) bits |= uint32_t(uint8_t(bytes[at + b])) << (8 * b);
        return std::bit_cast<float>(bits);
    }
    float height(int i, int j) const { return field(j, i); }
};

}  // namespace

TEST(SampleInput, HasTheRecordsKovraReads) {
    const SampleFile f;
    ASSERT_EQ(f.bytes.size(), 161u * 100u);
    for (int r = 61; r <= 100; ++r)
        for (int i = 1; i <= 25; ++i) ASSERT_EQ(f.field(r, i), 0.0f) << "record " << r;
    for (int r = 101; r <= 140; ++r)
        for (int i = 1; i <= 25; ++i) ASSERT_EQ(f.field(r, i), -99.0f) << "record " << r;
    for (int r = 141; r <= 161; ++r)
        for (int i = 1; i <= 25; ++i) ASSERT_EQ(f.field(r, i), 0.0f) << "record " << r;
}

TEST(SampleInput, CoriolisAndMapFactorFollowTheProjection) {
    const SampleFile f;
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 25; ++i) {
            const double lat = grid_projection::grid_to_latlon({double(i), double(j)}).lat_deg;
            ASSERT_EQ(f.field(20 + j, i), float(grid_projection::coriolis_parameter(lat)));
            ASSERT_EQ(f.field(40 + j, i), float(grid_projection::map_factor(lat)));
        }
    // Row 1 lies north of 54 N, row 20 south of 34 N: f falls and the map factor grows.
    EXPECT_GT(f.field(21, 13), f.field(40, 13));
    EXPECT_LT(f.field(41, 13), 1.0f);
    EXPECT_GT(f.field(60, 13), 1.2f);
}

TEST(SampleInput, HeightsArePlausibleWithTheLowOverIowa) {
    const SampleFile f;
    for (int j = 1; j <= 20; ++j)
        for (int i = 1; i <= 25; ++i) {
            ASSERT_GT(f.height(i, j), 4900.0f);
            ASSERT_LT(f.height(i, j), 6000.0f);
        }
    // Heights rise southward on the whole: the mean of the southern row is well above the
    // mean of the northern one.
    double north = 0, south = 0;
    for (int i = 1; i <= 25; ++i) north += f.height(i, 1), south += f.height(i, 20);
    EXPECT_GT((south - north) / 25, 300.0);

    // The lowest point between 35 and 50 N, 110 and 80 W is a closed low near 42 N 93 W.
    int low_i = 0, low_j = 0;
    for (int j = 2; j <= 19; ++j)
        for (int i = 2; i <= 24; ++i) {
            const auto p = grid_projection::grid_to_latlon({double(i), double(j)});
            if (p.lat_deg < 35 || p.lat_deg > 50 || p.lon_deg < -110 || p.lon_deg > -80)
                continue;
            if (low_i == 0 || f.height(i, j) < f.height(low_i, low_j))
                low_i = i, low_j = j;
        }
    ASSERT_NE(low_i, 0);
    const auto low = grid_projection::grid_to_latlon({double(low_i), double(low_j)});
    EXPECT_NEAR(low.lat_deg, 42.0, 3.0);
    EXPECT_NEAR(low.lon_deg, -93.0, 4.0);
    for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di)
            if (di != 0 || dj != 0) {
                EXPECT_GT(f.height(low_i + di, low_j + dj), f.height(low_i, low_j));
            }
    EXPECT_LT(f.height(low_i, low_j), 5500.0f);
}
