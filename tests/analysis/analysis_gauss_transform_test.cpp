// The fast Gauss transform against the sums over every source, and its error bound.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "analysis/gauss_transform.h"

namespace {

// Sums over every source for each target, with nothing dropped or approximated. Entry t of both
// result vectors belongs to targets[t], whose own value is never read; a target that is also a
// source counts itself as well.
GaussSums direct_sums(const std::vector<Observation>& sources,
                      const std::vector<Observation>& targets, double kappa) {
    GaussSums sums;
    for (const Observation& t : targets) {
        double values = 0, weights = 0;
        for (const Observation& o : sources) {
            const double w = barnes_weight(o.i - t.i, o.j - t.j, kappa);
            values += w * o.value;
            weights += w;
        }
        sums.weighted_values.push_back(values);
        sums.weights.push_back(weights);
    }
    return sums;
}

TEST(GaussTransform, OrderMeetsTheToleranceAndTheBoundHoldsForOneSource) {
    // The smallest order within the tolerance: p meets it and p - 1 does not, so an order chosen
    // needlessly high fails here too.
    const int p = gauss_order(GAUSS_BOX_SIDE, GAUSS_TOLERANCE);
    EXPECT_LE(gauss_error_bound(p, GAUSS_BOX_SIDE), GAUSS_TOLERANCE);
    EXPECT_GT(gauss_error_bound(p - 1, GAUSS_BOX_SIDE), GAUSS_TOLERANCE);
    // A bound falls with the order and rises with the box.
    EXPECT_LT(gauss_error_bound(p + 1, GAUSS_BOX_SIDE), gauss_error_bound(p, GAUSS_BOX_SIDE));
    EXPECT_LT(gauss_error_bound(p, 0.5), gauss_error_bound(p, GAUSS_BOX_SIDE));

    // One source on its box's corner, targets on the far corners of boxes near and far (the
    // offsets the truncation errs most for), at the passes' and the widened scales.
    for (double kappa : {1.5, 5.0, 20.0}) {
        // Offsets are counted in box sides, which grow with the square root of kappa, so each
        // kappa tries the same places relative to the boxes: 0.999 stops just short of one side
        // from the source, 1.999 just short of two.
        const double side = GAUSS_BOX_SIDE * std::sqrt(kappa);
        const std::vector<Observation> source = {{0, 0, 1}};
        for (double di : {0.0, 0.999, 1.999, 2.999, 4.5}) {
            for (double dj : {0.0, 0.999, 1.999}) {
                const std::vector<Observation> target = {{di * side, dj * side, 0}};
                const GaussSums fast = gauss_transform(source, target, kappa);
                const GaussSums plain = direct_sums(source, target, kappa);
                // The source's value is 1, so both sums must come to the same weight and one
                // absolute tolerance fits both.
                EXPECT_NEAR(fast.weights[0], plain.weights[0], GAUSS_TOLERANCE)
                    << kappa << " " << di << " " << dj;
                EXPECT_NEAR(fast.weighted_values[0], plain.weighted_values[0], GAUSS_TOLERANCE);
            }
        }
    }
}

TEST(GaussTransform, AgreesWithTheSumsOverEverySourceOnDenseAndClusteredNetworks) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> column(-1, 27), row(-1, 22), value(-300, 300);
    std::uniform_real_distribution<double> corner(-1, 3);
    std::vector<Observation> dense, cluster, grid;
    for (int n = 0; n < 1500; ++n) {
        dense.push_back({column(random), row(random), value(random)});
        cluster.push_back({corner(random), corner(random), value(random)});
    }
    // Columns 1, 4, .. 25 and rows 1, 4, .. 19 give 63 targets.
    for (int j = 1; j <= 20; j += 3)
        for (int i = 1; i <= 25; i += 3) grid.push_back({double(i), double(j), 0});
    struct Case {
        const char* name;
        // References, not copies: the address comparison in the loop tells by them whether a
        // network is summed at its own stations.
        const std::vector<Observation>& sources;
        const std::vector<Observation>& targets;
    };
    const Case cases[] = {{"dense at itself", dense, dense},
                          {"cluster at itself", cluster, cluster},
                          {"dense at the grid", dense, grid},
                          {"cluster at the grid", cluster, grid}};
    for (const Case& c : cases) {
        for (double kappa : {1.5, 5.0, 80.0}) {
            const GaussSums fast = gauss_transform(c.sources, c.targets, kappa);
            const GaussSums plain = direct_sums(c.sources, c.targets, kappa);
            // Relative to the sum of |v| at twice kappa, the scale the error falls off with.
            const GaussSums wide = direct_sums(c.sources, c.targets, 2 * kappa);
            for (size_t t = 0; t < c.targets.size(); ++t) {
                // The floor keeps the scale above zero should every weight underflow. Values lie
                // within 300 of zero, so 300 times this scale covers the sum of |v| in the second
                // check.
                const double scale = std::max(wide.weights[t], 1e-300);
                ASSERT_LE(std::fabs(fast.weights[t] - plain.weights[t]), 1e-9 * scale)
                    << c.name << " kappa " << kappa << " target " << t;
                ASSERT_LE(std::fabs(fast.weighted_values[t] - plain.weighted_values[t]),
                          300 * 1e-9 * scale)
                    << c.name << " kappa " << kappa << " target " << t;
                // Here each sum holds the station's own weight of 1, so the quotient is never
                // taken over a vanishing sum and a plain relative error can be asked for.
                if (&c.sources == &c.targets) {
                    ASSERT_LE(std::fabs(fast.weights[t] / plain.weights[t] - 1), 1e-9);
                }
            }
        }
    }
}

}  // namespace
