#include "forecast/model/absolute_vorticity.h"

#include "forecast/model/flux_form.h"

namespace {

// Each edge point takes its inner neighbour's value, each corner its diagonal neighbour's.
void copy_to_edges(GridField& field, int n, int m) {
    for (int i = 2; i <= n - 1; ++i) {
        field(i, 1) = field(i, 2);
        field(i, m) = field(i, m - 1);
    }
    for (int j = 2; j <= m - 1; ++j) {
        field(1, j) = field(2, j);
        field(n, j) = field(n - 1, j);
    }
    field(1, 1) = field(2, 2);
    field(n, m) = field(n - 1, m - 1);
    field(n, 1) = field(n - 1, 2);
    field(1, m) = field(2, m - 1);
}

// The five-point Laplacian sum of phi at (i, j), in the written order, stored in single
// precision.
float laplacian_sum(const GridField& phi, int i, int j) {
    return float(double(phi(i, j + 1)) + double(phi(i + 1, j)) + double(phi(i, j - 1)) +
                 (double(phi(i - 1, j)) - 4.0 * double(phi(i, j))));
}

}  // namespace

void absolute_vorticity_of(const GridField& phi, const GridField& map_factor, int columns, int rows,
                           double grid_spacing_squared, float mean_coriolis, GridField& eta) {
    const int n = columns;
    const int m = rows;
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            // The Laplacian sum L and the factor k are kept in single precision, as stored.
            const float laplacian = laplacian_sum(phi, i, j);
            const double mu = map_factor(i, j);
            const float k = float((mu * mu) / (double(mean_coriolis) * grid_spacing_squared * 1.0));
            eta(i, j) = float(double(k) * double(laplacian) + double(VORTICITY_OFFSET));
        }
    }
    copy_to_edges(eta, n, m);
}

void scheme_absolute_vorticity_of(const GridField& phi, const GridField& map_factor,
                                  const GridField& coriolis, int columns, int rows,
                                  double grid_spacing_squared, float mean_coriolis,
                                  VorticityTerms terms, GridField& eta, GridField* unweighted) {
    const int n = columns;
    const int m = rows;
    GridField zeta;
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            const float laplacian = laplacian_sum(phi, i, j);
            const double mu = map_factor(i, j);
            const double f = terms.local_f && coriolis(i, j) > 0.0f ? double(coriolis(i, j))
                                                                    : double(mean_coriolis);
            const float k = float((mu * mu) / (f * grid_spacing_squared * 1.0));
            zeta(i, j) = float(double(k) * double(laplacian));
        }
    }
    if (terms.flux_form) {
        flux_form_relative_vorticity(phi, map_factor, coriolis, n, m, grid_spacing_squared,
                                     mean_coriolis, zeta);
    }
    copy_to_edges(zeta, n, m);
    for (int j = 1; j <= m; ++j) {
        for (int i = 1; i <= n; ++i) {
            const double planetary = terms.beta ? double(coriolis(i, j)) : double(VORTICITY_OFFSET);
            // At weight 1 the product is the relative vorticity exactly.
            eta(i, j) = float(double(terms.relative_weight) * double(zeta(i, j)) + planetary);
            if (unweighted != nullptr)
                (*unweighted)(i, j) = float(double(zeta(i, j)) + planetary);
        }
    }
}
