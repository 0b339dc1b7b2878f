// The linear balance of the hemispheric model on analytic fields: the heights of a solid-body
// rotation, and the streamfunction back from the heights of a field.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/hemisphere/hemisphere_cases.h"

namespace {

constexpr double G = 9.80665;  // m s-2

// For psi = -a^2 w mu (u = a w cos(lat)), g dz/dlat = -a f_b u: z = -(a^2 Omega w / g) mu^2
// north of the balance latitude b, and z = -(2 a^2 Omega w sin(b) / g) mu below it.
double solid_body_height(double lat_deg, double b_deg) {
    const double mu = std::sin(lat_deg * M_PI / 180), mb = std::sin(b_deg * M_PI / 180);
    const double c = TEST_RADIUS * TEST_RADIUS * TEST_OMEGA * RH_RATE / G;
    return mu >= mb ? -c * mu * mu : -c * mb * mb - 2 * c * mb * (mu - mb);
}

TEST(HemisphereBalance, HeightsOfASolidBodyRotation) {
    if (!hemisphere_model_available())
        GTEST_SKIP() << "no hemispheric model in this build";
    const HemisphereSettings settings;
    const GaussianGrid grid = hemisphere_model_grid(settings);
    HemisphereModel model = start_hemisphere_model_from_streamfunction(
        on_grid(grid, [](double mu, double lon) { return rossby_haurwitz(mu, lon, 0); }), settings);
    // The change from no flow at all to the rotation.
    model.psi_start.assign(model.psi_start.size(), {0, 0});
    const std::vector<grid_projection::LatLon> points{
        {30, 0}, {45, 100}, {60, -50}, {85, 10}, {10, 0}};
    const HemisphereSample sample = sample_hemisphere_model(model, points);
    // Away from the kinks the held f puts at 20 N and at the equator, within 0.3 % of the
    // 1,800 m the height falls from the pole to 20 N.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(sample.height_change_m[i] - sample.height_change_m[0],
                    solid_body_height(points[i].lat_deg, 20) - solid_body_height(30, 20), 5)
            << points[i].lat_deg;
    EXPECT_NEAR(sample.height_change_m[4] - sample.height_change_m[0],
                solid_body_height(10, 20) - solid_body_height(30, 20), 10);
    // The absolute vorticity of the rotation, 2 (w + Omega) sin(lat).
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(sample.absolute_vorticity_s[i],
                    2 * (RH_RATE + TEST_OMEGA) * std::sin(points[i].lat_deg * M_PI / 180), 1e-15);
}

// An analysis of the heights balanced with a known streamfunction (on the model's own grid,
// so that nothing is interpolated) gives that streamfunction back.
TEST(HemisphereBalance, StreamfunctionBackFromItsHeights) {
    if (!hemisphere_model_available())
        GTEST_SKIP() << "no hemispheric model in this build";
    HemisphereSettings settings;
    const GaussianGrid grid = hemisphere_model_grid(settings);
    auto field = [](double mu, double lon) {
        const double c = std::sqrt(1 - mu * mu);
        return rossby_haurwitz(mu, lon) +
               TEST_RADIUS * TEST_RADIUS * 3e-6 * c * c * c * mu * mu * mu * std::sin(3 * lon + 1);
    };
    const HemisphereModel truth =
        start_hemisphere_model_from_streamfunction(on_grid(grid, field), settings);
    // The heights of truth on every row and column of its grid, 5,500 m on average.
    HemisphereModel from_zero = truth;
    from_zero.psi_start.assign(truth.psi_start.size(), {0, 0});
    HemisphereAnalysis analysis;
    std::vector<grid_projection::LatLon> points;
    for (const double lat : grid.latitude_deg) analysis.latitudes_deg.push_back(lat);
    for (int j = 0; j < grid.longitudes; ++j)
        analysis.longitudes_deg.push_back(360.0 * j / grid.longitudes);
    for (const double lat : analysis.latitudes_deg)
        for (const double lon : analysis.longitudes_deg) points.push_back({lat, lon});
    for (const double z : sample_hemisphere_model(from_zero, points).height_change_m)
        analysis.height_m.push_back(5500 + z);
    const HemisphereModel model = start_hemisphere_model(analysis, settings);
    double largest = 0, error = 0;
    for (std::size_t c = 0; c < truth.psi_start.size(); ++c) {
        largest = std::max(largest, std::abs(truth.psi_start[c]));
        error = std::max(error, std::abs(model.psi_start[c] - truth.psi_start[c]));
    }
    EXPECT_LT(error, 1e-9 * largest);
}

}  // namespace
