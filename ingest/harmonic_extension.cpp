#include "ingest/harmonic_extension.h"

#include <cmath>
#include <numbers>

int harmonic_extension(std::vector<double>& field, int columns, int rows) {
    std::vector<bool> fill(field.size());
    double sum = 0;
    int known = 0, filled = 0;
    for (size_t k = 0; k < field.size(); ++k) {
        fill[k] = std::isnan(field[k]);
        if (fill[k]) {
            ++filled;
        } else {
            sum += field[k];
            ++known;
        }
    }
    if (known == 0 || filled == 0)
        return 0;
    const double scale = std::fabs(sum / known) + 1.0;
    for (size_t k = 0; k < field.size(); ++k)
        if (fill[k])
            field[k] = sum / known;

    // Over-relaxation factor of the five-point Laplacian on a grid of this size.
    const double n = std::max(columns, rows);
    const double omega = 2.0 / (1.0 + std::sin(std::numbers::pi / n));
    for (int sweep = 0; sweep < 20000; ++sweep) {
        double largest = 0;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const size_t k = static_cast<size_t>(j) * columns + i;
                if (!fill[k])
                    continue;
                double total = 0;
                int count = 0;
                if (i > 0) {
                    total += field[k - 1];
                    ++count;
                }
                if (i + 1 < columns) {
                    total += field[k + 1];
                    ++count;
                }
                if (j > 0) {
                    total += field[k - columns];
                    ++count;
                }
                if (j + 1 < rows) {
                    total += field[k + columns];
                    ++count;
                }
                const double change = omega * (total / count - field[k]);
                field[k] += change;
                largest = std::max(largest, std::fabs(change));
            }
        if (largest < 1e-10 * scale)
            break;
    }
    return filled;
}
