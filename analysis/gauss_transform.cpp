/*
 * Sums exp(-r^2 / kappa) over all sources at each target through box expansions instead of pair by
 * pair. gauss_transform lays one set of square boxes over both point sets, gathers the sources of
 * a box into moments about its centre, carries these to the target boxes as Taylor coefficients,
 * and evaluates each target from its own box. The translation is done one axis at a time, which is
 * possible because the Gaussian is a product of an i factor and a j factor. gauss_order picks the
 * expansion length from gauss_error_bound, and gauss_transform_fits tells a caller beforehand
 * whether the box limit allows the transform.
 */
#include "analysis/gauss_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The constant of Cramér's inequality, which bounds the Hermite functions for every order and
// argument.
constexpr double CRAMER_K = 1.0864;
constexpr int MAX_ORDER = 60;

// Square boxes of side `side` (grid lengths) from the corner (i0, j0).
struct Boxes {
    // The corner is the lowest i and j of all points, so box (0, 0) starts at the outermost
    // points. With i0 = 3 and side = 2, i = 6.5 gives floor(1.75) = column 1, whose centre is 3 +
    // 1.5 * 2 = 6.
    double i0 = 0, j0 = 0, side = 1;
    int columns = 1, rows = 1;
    int column_of(double i) const {
        // The clamp keeps a point on the far edge inside the last box should the division round
        // upwards.
        return std::clamp(static_cast<int>(std::floor((i - i0) / side)), 0, columns - 1);
    }
    int row_of(double j) const {
        return std::clamp(static_cast<int>(std::floor((j - j0) / side)), 0, rows - 1);
    }
    double centre_i(int column) const { return i0 + (column + 0.5) * side; }
    double centre_j(int row) const { return j0 + (row + 0.5) * side; }
    size_t index(int column, int row) const {
        return static_cast<size_t>(row) * static_cast<size_t>(columns) +
               static_cast<size_t>(column);
    }
};

// The boxes over the sources and targets together, or none (columns = 0) when there are more
// than GAUSS_MAX_BOXES of them.
Boxes boxes_over(const std::vector<Observation>& sources, const std::vector<Observation>& targets,
                 double kappa) {
    Boxes boxes;
    // The side grows with sqrt(kappa), so in units of sqrt(kappa) it is always GAUSS_BOX_SIDE. The
    // order and the translation matrices therefore do not depend on kappa.
    boxes.side = GAUSS_BOX_SIDE * std::sqrt(kappa);
    double i_low = 0, i_high = 0, j_low = 0, j_high = 0;
    bool first = true;
    for (const auto* points : {&sources, &targets}) {
        for (const Observation& o : *points) {
            // The extent starts from the first point, not from 0, or the origin would be stretched
            // into it.
            if (first) {
                i_low = i_high = o.i;
                j_low = j_high = o.j;
                first = false;
            }
            i_low = std::min(i_low, o.i);
            i_high = std::max(i_high, o.i);
            j_low = std::min(j_low, o.j);
            j_high = std::max(j_high, o.j);
        }
    }
    // The + 1 gives the highest point a box: an extent of 7 with side 2 makes floor(3.5) + 1 = 4
    // columns. The counts stay doubles until the limit is checked, as a huge extent would not fit
    // an int.
    const double columns = std::floor((i_high - i_low) / boxes.side) + 1;
    const double rows = std::floor((j_high - j_low) / boxes.side) + 1;
    // Written as a negated <= so that a product that is not a number also counts as too many.
    if (!(columns * rows <= static_cast<double>(GAUSS_MAX_BOXES))) {
        boxes.columns = boxes.rows = 0;
        return boxes;
    }
    boxes.i0 = i_low;
    boxes.j0 = j_low;
    boxes.columns = static_cast<int>(columns);
    boxes.rows = static_cast<int>(rows);
    return boxes;
}

// powers[n] = x^n / n!, n < p.
void scaled_powers(double x, int p, double* powers) {
    // The factorial is built in step by step: x = 0.5 gives 1, 0.5, 0.125. p must be at least 1.
    powers[0] = 1;
    for (int n = 1; n < p; ++n) powers[n] = powers[n - 1] * x / n;
}

// For each box offset d = -(count - 1) .. count - 1 along an axis, the p x p matrix that turns
// a box's Hermite moments into the Taylor coefficients about a box d boxes on:
// T[k][n] = (-1)^k h_{n+k}(d sigma) / k!, stored at ((d + count - 1) p + k) p + n.
std::vector<double> translation_matrices(int count, int p, double sigma) {
    const int offsets = 2 * count - 1;
    std::vector<double> matrices(static_cast<size_t>(offsets) * p * p, 0.0);
    // Orders up to n + k = 2p - 2 are read below. They follow from h_0 = exp(-t^2) by the
    // recurrence h_{n+1} = 2t h_n - 2n h_{n-1}.
    std::vector<double> h(static_cast<size_t>(2 * p));
    for (int d = -(count - 1); d <= count - 1; ++d) {
        const double t = d * sigma;
        h[0] = std::exp(-t * t);
        h[1] = 2 * t * h[0];
        for (int n = 1; n + 1 < 2 * p; ++n) h[n + 1] = 2 * t * h[n] - 2 * n * h[n - 1];
        double* matrix = &matrices[static_cast<size_t>(d + count - 1) * p * p];
        double factor = 1;  // (-1)^k / k!
        for (int k = 0; k < p; ++k) {
            for (int n = 0; n < p; ++n) matrix[k * p + n] = factor * h[n + k];
            factor = -factor / (k + 1);
        }
    }
    return matrices;
}

}  // namespace

// Bounds the error per unit of source value when both expansions stop at p terms. Along one axis,
// either the Hermite or the Taylor series loses its tail, hence 2 * whole * tail; the last factor
// carries that error to the product of the two axes. A larger p moves terms out of the tail, so
// the bound falls. The 200 terms stand for the infinite series.
double gauss_error_bound(int p, double sigma) {
    double whole = 0, tail = 0, term = 1;  // term = sigma^n / sqrt(n!)
    for (int n = 0; n < 200; ++n) {
        whole += term;
        if (n >= p)
            tail += term;
        term *= sigma / std::sqrt(n + 1.0);
    }
    return 2 * CRAMER_K * whole * tail * (1 + CRAMER_K * whole * whole);
}

// The smallest order whose bound meets the tolerance; MAX_ORDER is returned when no lower order
// does, whatever its bound.
int gauss_order(double sigma, double tolerance) {
    int p = 1;
    while (p < MAX_ORDER && gauss_error_bound(p, sigma) > tolerance) ++p;
    return p;
}

bool gauss_transform_fits(const std::vector<Observation>& sources,
                          const std::vector<Observation>& targets, double kappa) {
    return boxes_over(sources, targets, kappa).columns > 0;
}

// A source lying on a target counts with its full weight of 1, so neighbour_sums subtracts each
// station's own term afterwards.
GaussSums gauss_transform(const std::vector<Observation>& sources,
                          const std::vector<Observation>& targets, double kappa) {
    GaussSums sums;
    sums.weighted_values.assign(targets.size(), 0.0);
    sums.weights.assign(targets.size(), 0.0);
    const Boxes boxes = boxes_over(sources, targets, kappa);
    // Too many boxes yields zeros, the same as no sources, so callers must ask
    // gauss_transform_fits first.
    if (sources.empty() || targets.empty() || boxes.columns == 0)
        return sums;
    const int p = gauss_order(GAUSS_BOX_SIDE, GAUSS_TOLERANCE);
    const size_t pp = static_cast<size_t>(p) * p;
    const double s = std::sqrt(kappa);
    const size_t box_count = static_cast<size_t>(boxes.columns) * boxes.rows;

    // The moments of each box, for the values (channel 0) and the weights (channel 1).
    std::vector<double> moments[2] = {std::vector<double>(box_count * pp, 0.0),
                                      std::vector<double>(box_count * pp, 0.0)};
    std::vector<char> source_box(box_count, 0), source_row(boxes.rows, 0);
    std::vector<char> target_box(box_count, 0), target_column(boxes.columns, 0);
    std::vector<double> pu(p), pw(p);
    for (const Observation& o : sources) {
        const int column = boxes.column_of(o.i), row = boxes.row_of(o.j);
        const size_t box = boxes.index(column, row);
        source_box[box] = source_row[row] = 1;
        // Offsets from the centre are in units of sqrt(kappa), which turns the weight into
        // exp(-x^2) and keeps them within half of GAUSS_BOX_SIDE.
        scaled_powers((o.i - boxes.centre_i(column)) / s, p, pu.data());
        scaled_powers((o.j - boxes.centre_j(row)) / s, p, pw.data());
        double* values = &moments[0][box * pp];
        double* weights = &moments[1][box * pp];
        for (int n = 0; n < p; ++n) {
            for (int m = 0; m < p; ++m) {
                const double term = pu[n] * pw[m];
                values[n * p + m] += o.value * term;
                weights[n * p + m] += term;
            }
        }
    }
    for (const Observation& o : targets) {
        const int column = boxes.column_of(o.i), row = boxes.row_of(o.j);
        target_box[boxes.index(column, row)] = target_column[column] = 1;
    }

    // The boxes are square, so one set of matrices serves both axes, sized for the longer one.
    // With 4 columns and 3 rows, d runs from -3 to 3 and d = -3 is stored first.
    const int span = std::max(boxes.columns, boxes.rows);
    const std::vector<double> matrices = translation_matrices(span, p, GAUSS_BOX_SIDE);
    auto matrix = [&](int d) { return &matrices[static_cast<size_t>(d + span - 1) * pp]; };

    // Both channels reuse these buffers, so each must be cleared before its pass adds to it.
    std::vector<double> across(box_count * pp), taylor(box_count * pp);
    for (std::vector<double>& channel : moments) {
        // Along the columns: across[tx, sy][k][m] = sum_sx sum_n T(tx - sx)[k][n] A[sx, sy][n][m].
        std::fill(across.begin(), across.end(), 0.0);
        for (int sy = 0; sy < boxes.rows; ++sy) {
            if (!source_row[sy])
                continue;
            for (int tx = 0; tx < boxes.columns; ++tx) {
                // Only columns holding a target are filled. The second pass reads no others, since
                // a target box implies its column is marked.
                if (!target_column[tx])
                    continue;
                double* out = &across[boxes.index(tx, sy) * pp];
                for (int sx = 0; sx < boxes.columns; ++sx) {
                    const size_t box = boxes.index(sx, sy);
                    if (!source_box[box])
                        continue;
                    const double* t = matrix(tx - sx);
                    const double* a = &channel[box * pp];
                    for (int k = 0; k < p; ++k) {
                        for (int n = 0; n < p; ++n) {
                            const double factor = t[k * p + n];
                            for (int m = 0; m < p; ++m) out[k * p + m] += factor * a[n * p + m];
                        }
                    }
                }
            }
        }
        // Along the rows: taylor[tx, ty][k][l] = sum_sy sum_m across[tx, sy][k][m] T(ty -
        // sy)[l][m].
        std::fill(taylor.begin(), taylor.end(), 0.0);
        // Turned so that the innermost loop below runs over adjacent elements of both arrays.
        std::vector<double> transposed(pp);
        for (int ty = 0; ty < boxes.rows; ++ty) {
            for (int sy = 0; sy < boxes.rows; ++sy) {
                if (!source_row[sy])
                    continue;
                const double* t = matrix(ty - sy);
                for (int l = 0; l < p; ++l)
                    for (int m = 0; m < p; ++m) transposed[m * p + l] = t[l * p + m];
                for (int tx = 0; tx < boxes.columns; ++tx) {
                    if (!target_box[boxes.index(tx, ty)])
                        continue;
                    const double* e = &across[boxes.index(tx, sy) * pp];
                    double* out = &taylor[boxes.index(tx, ty) * pp];
                    for (int k = 0; k < p; ++k) {
                        for (int m = 0; m < p; ++m) {
                            const double factor = e[k * p + m];
                            for (int l = 0; l < p; ++l)
                                out[k * p + l] += factor * transposed[m * p + l];
                        }
                    }
                }
            }
        }
        // Each target from its box's Taylor expansion.
        std::vector<double>& result = &channel == &moments[0] ? sums.weighted_values : sums.weights;
        std::vector<double> tk(p), tl(p);
        for (size_t target = 0; target < targets.size(); ++target) {
            const Observation& o = targets[target];
            const int column = boxes.column_of(o.i), row = boxes.row_of(o.j);
            const double* b = &taylor[boxes.index(column, row) * pp];
            const double u = (o.i - boxes.centre_i(column)) / s;
            const double w = (o.j - boxes.centre_j(row)) / s;
            // Plain powers here, unlike scaled_powers: the 1 / k! is already in the translation
            // matrices.
            tk[0] = tl[0] = 1;
            for (int n = 1; n < p; ++n) {
                tk[n] = tk[n - 1] * u;
                tl[n] = tl[n - 1] * w;
            }
            double sum = 0;
            for (int k = 0; k < p; ++k) {
                double inner = 0;
                for (int l = 0; l < p; ++l) inner += b[k * p + l] * tl[l];
                sum += tk[k] * inner;
            }
            result[target] = sum;
        }
    }
    return sums;
}
