#include "forecast/model/flux_form.h"

namespace {

double coriolis_or_mean(double f, double mean_coriolis) {
    return f > 0.0 ? f : mean_coriolis;
}

}  // namespace

double flux_form_weight(double f, double f_neighbour, double mean_coriolis) {
    const double here = coriolis_or_mean(f, mean_coriolis);
    const double there = coriolis_or_mean(f_neighbour, mean_coriolis);
    return (2.0 * here) / (here + there);
}

void flux_form_relative_vorticity(const GridField& phi, const GridField& map_factor,
                                  const GridField& coriolis, int columns, int rows,
                                  double grid_spacing_squared, float mean_coriolis,
                                  GridField& zeta) {
    const double mean = mean_coriolis;
    for (int j = 2; j <= rows - 1; ++j) {
        for (int i = 2; i <= columns - 1; ++i) {
            const double f = coriolis(i, j);
            const double own = phi(i, j);
            // South, east, north, west, in the order the tendency solver takes them.
            const double sum =
                ((flux_form_weight(f, coriolis(i, j + 1), mean) * (double(phi(i, j + 1)) - own) +
                  flux_form_weight(f, coriolis(i + 1, j), mean) * (double(phi(i + 1, j)) - own)) +
                 flux_form_weight(f, coriolis(i, j - 1), mean) * (double(phi(i, j - 1)) - own)) +
                flux_form_weight(f, coriolis(i - 1, j), mean) * (double(phi(i - 1, j)) - own);
            const double mu = map_factor(i, j);
            zeta(i, j) =
                float((mu * mu) / (coriolis_or_mean(f, mean) * grid_spacing_squared) * sum);
        }
    }
}
