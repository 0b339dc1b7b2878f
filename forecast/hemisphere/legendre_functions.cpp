/*
 * Evaluates the functions one order m at a time, climbing in degree from the diagonal value in a
 * scratch column and then picking out the modes the set holds. The table form repeats this for
 * each mu, into consecutive blocks of modes.count() values.
 */
#include "forecast/hemisphere/legendre_functions.h"

#include <algorithm>
#include <cmath>

namespace {

double epsilon(int n, int m) {
    return std::sqrt(double(n * n - m * m) / double(4 * n * n - 1));
}

}  // namespace

void legendre_functions(const HarmonicModes& modes, double mu, double* p, double* h) {
    const int t = modes.truncation;
    const double cos_lat = std::sqrt(std::max(0.0, 1 - mu * mu));
    std::vector<double> column(t + 3);  // P(n, m) for n = m..T + 1 of one m
    double diagonal = 1 / std::sqrt(2.0);
    for (int m = 0; m <= t; ++m) {
        if (m > 0)
            diagonal *= std::sqrt((2.0 * m + 1) / (2.0 * m)) * cos_lat;
        column[m] = diagonal;
        // epsilon(m, m) is 0, so this start value drops out of the first step. The loop goes on to
        // n = t because h at degree t needs column[t + 1].
        double previous = 0;
        for (int n = m; n <= t; ++n) {
            const double next = (mu * column[n] - epsilon(n, m) * previous) / epsilon(n + 1, m);
            previous = column[n];
            column[n + 1] = next;
        }
        for (int i = modes.first[m]; i < modes.first[m + 1]; ++i) {
            const int n = modes.n[i];
            p[i] = column[n];
            // At n = m the entry below belongs to the order before, or for m = 0 lies in front of
            // the column.
            const double below = n > m ? column[n - 1] : 0.0;
            h[i] = -n * epsilon(n + 1, m) * column[n + 1] + (n + 1) * epsilon(n, m) * below;
        }
    }
}

LegendreTable legendre_table(const HarmonicModes& modes, const std::vector<double>& mu) {
    LegendreTable table;
    const std::size_t count = modes.count();
    table.p.resize(count * mu.size());
    table.h.resize(count * mu.size());
    for (std::size_t k = 0; k < mu.size(); ++k)
        legendre_functions(modes, mu[k], &table.p[k * count], &table.h[k * count]);
    return table;
}
