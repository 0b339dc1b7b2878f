#include "forecast/model/absolute_vorticity.h"

#include "forecast/model/flux_form.h"

void absolute_vorticity_of(const GridField& phi, const GridField& map_factor, int columns, int rows,
                           double grid_spacing_squared, float mean_coriolis, GridField& eta) {
    const int n = columns;
    const int m = rows;
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            // The Laplacian sum L and the factor k are kept in single precision, as stored.
            const float laplacian =
                float(double(phi(i, j + 1)) + double(phi(i + 1, j)) + double(phi(i, j - 1)) +
                      (double(phi(i - 1, j)) - 4.0 * double(phi(i, j))));
            const double mu = map_factor(i, j);
            const float k = float((mu * mu) / (double(mean_coriolis) * grid_spacing_squared * 1.0));
            eta(i, j) = float(double(k) * double(laplacian) + double(VORTICITY_OFFSET));
        }
    }
    for (int i = 2; i <= n - 1; ++i) {
        eta(i, 1) = eta(i, 2);
        eta(i, m) = eta(i, m - 1);
    }
    for (int j = 2; j <= m - 1; ++j) {
        eta(1, j) = eta(2, j);
        eta(n, j) = eta(n - 1, j);
    }
    eta(1, 1) = eta(2, 2);
    eta(n, m) = eta(n - 1, m - 1);
    eta(n, 1) = eta(n - 1, 2);
    eta(1, m) = eta(2, m - 1);
}

void compute_absolute_vorticity(ModelGrid& grid, int columns, int rows, double grid_spacing_squared,
                                float mean_coriolis) {
    absolute_vorticity_of(grid.geopotential[LEVEL_CURRENT], grid.map_factor, columns, rows,
                          grid_spacing_squared, mean_coriolis, grid.absolute_vorticity);
}

void absolute_vorticity_with_beta_of(const GridField& phi, const GridField& map_factor,
                                     const GridField& coriolis, int columns, int rows,
                                     double grid_spacing_squared, float mean_coriolis,
                                     GridField& eta) {
    scheme_absolute_vorticity_of(phi, map_factor, coriolis, columns, rows, grid_spacing_squared,
                                 mean_coriolis, {true, false}, eta);
}

void scheme_absolute_vorticity_of(const GridField& phi, const GridField& map_factor,
                                  const GridField& coriolis, int columns, int rows,
                                  double grid_spacing_squared, float mean_coriolis,
                                  VorticityTerms terms, GridField& eta) {
    const int n = columns;
    const int m = rows;
    GridField zeta;
    for (int j = 2; j <= m - 1; ++j) {
        for (int i = 2; i <= n - 1; ++i) {
            const float laplacian =
                float(double(phi(i, j + 1)) + double(phi(i + 1, j)) + double(phi(i, j - 1)) +
                      (double(phi(i - 1, j)) - 4.0 * double(phi(i, j))));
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
    for (int i = 2; i <= n - 1; ++i) {
        zeta(i, 1) = zeta(i, 2);
        zeta(i, m) = zeta(i, m - 1);
    }
    for (int j = 2; j <= m - 1; ++j) {
        zeta(1, j) = zeta(2, j);
        zeta(n, j) = zeta(n - 1, j);
    }
    zeta(1, 1) = zeta(2, 2);
    zeta(n, m) = zeta(n - 1, m - 1);
    zeta(n, 1) = zeta(n - 1, 2);
    zeta(1, m) = zeta(2, m - 1);
    for (int j = 1; j <= m; ++j) {
        for (int i = 1; i <= n; ++i) {
            const double planetary = terms.beta ? double(coriolis(i, j)) : double(VORTICITY_OFFSET);
            eta(i, j) = float(double(zeta(i, j)) + planetary);
        }
    }
}
