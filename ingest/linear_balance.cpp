#include "ingest/linear_balance.h"

#include <cmath>
#include <numbers>

#include "ingest/source_analysis.h"

void solve_poisson(std::vector<double>& u, const std::vector<double>& rhs, int columns, int rows) {
    const double n = std::max(columns, rows);
    const double omega = 2.0 / (1.0 + std::sin(std::numbers::pi / n));
    double scale = 0;
    for (double v : u) scale = std::max(scale, std::fabs(v));
    scale += 1.0;
    for (int sweep = 0; sweep < 20000; ++sweep) {
        double largest = 0;
        for (int j = 1; j + 1 < rows; ++j)
            for (int i = 1; i + 1 < columns; ++i) {
                const size_t k = static_cast<size_t>(j) * columns + i;
                const double residual =
                    u[k - 1] + u[k + 1] + u[k - columns] + u[k + columns] - 4.0 * u[k] - rhs[k];
                const double change = omega * residual / 4.0;
                u[k] += change;
                largest = std::max(largest, std::fabs(change));
            }
        if (largest < 1e-12 * scale)
            break;
    }
}

std::vector<double> stream_function(const BalanceGrid& g, const std::vector<double>& wind_x,
                                    const std::vector<double>& wind_y) {
    const int nx = g.columns, ny = g.rows;
    const double d = g.spacing_m;
    auto at = [nx](int i, int j) { return static_cast<size_t>(j) * nx + i; };

    // The edge, counterclockwise with north up (the interior on the left): along the southern
    // row eastward, the eastern column northward, the northern row westward, the western
    // column southward. Each step between neighbours lies on one side, whose outward normal
    // wind is taken at both its ends.
    std::vector<size_t> loop;
    std::vector<int> side;  // 0 south, 1 east, 2 north, 3 west
    for (int i = 0; i < nx - 1; ++i) {
        loop.push_back(at(i, ny - 1));
        side.push_back(0);
    }
    for (int j = ny - 1; j > 0; --j) {
        loop.push_back(at(nx - 1, j));
        side.push_back(1);
    }
    for (int i = nx - 1; i > 0; --i) {
        loop.push_back(at(i, 0));
        side.push_back(2);
    }
    for (int j = 0; j < ny - 1; ++j) {
        loop.push_back(at(0, j));
        side.push_back(3);
    }
    auto outward = [&](int which, size_t k) {
        switch (which) {
            case 0:
                return -wind_y[k];
            case 1:
                return wind_x[k];
            case 2:
                return wind_y[k];
            default:
                return -wind_x[k];
        }
    };
    const size_t n = loop.size();
    std::vector<double> step(n);
    double misclosure = 0;
    for (size_t s = 0; s < n; ++s) {
        const size_t a = loop[s], b = loop[(s + 1) % n];
        step[s] = -d *
                  (outward(side[s], a) / g.map_factor[a] + outward(side[s], b) / g.map_factor[b]) /
                  2.0;
        misclosure += step[s];
    }

    std::vector<double> psi(static_cast<size_t>(nx) * ny, 0.0);
    double value = 0;
    for (size_t s = 0; s < n; ++s) {
        psi[loop[s]] = value;
        value += step[s] - misclosure / static_cast<double>(n);
    }

    std::vector<double> rhs(psi.size(), 0.0);
    for (int j = 1; j + 1 < ny; ++j)
        for (int i = 1; i + 1 < nx; ++i) {
            const double m = g.map_factor[at(i, j)];
            const double dv = wind_y[at(i + 1, j)] / g.map_factor[at(i + 1, j)] -
                              wind_y[at(i - 1, j)] / g.map_factor[at(i - 1, j)];
            // Y grows northward, toward row j - 1.
            const double du = wind_x[at(i, j - 1)] / g.map_factor[at(i, j - 1)] -
                              wind_x[at(i, j + 1)] / g.map_factor[at(i, j + 1)];
            const double vorticity = m * m * (dv - du) / (2.0 * d);
            rhs[at(i, j)] = vorticity * d * d / (m * m);
        }
    solve_poisson(psi, rhs, nx, ny);
    return psi;
}

std::vector<double> balanced_heights(const BalanceGrid& g, const std::vector<double>& wind_x,
                                     const std::vector<double>& wind_y,
                                     const std::vector<double>& edge_heights) {
    const int nx = g.columns, ny = g.rows;
    auto at = [nx](int i, int j) { return static_cast<size_t>(j) * nx + i; };
    const std::vector<double> psi = stream_function(g, wind_x, wind_y);

    std::vector<double> rhs(psi.size(), 0.0), phi(psi.size(), 0.0);
    for (int j = 1; j + 1 < ny; ++j)
        for (int i = 1; i + 1 < nx; ++i) {
            const size_t k = at(i, j);
            auto link = [&](size_t other) {
                return (g.coriolis[k] + g.coriolis[other]) / 2.0 * (psi[other] - psi[k]);
            };
            rhs[k] =
                link(at(i + 1, j)) + link(at(i - 1, j)) + link(at(i, j + 1)) + link(at(i, j - 1));
        }
    double mean_edge = 0;
    int edge_count = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            if (i == 0 || j == 0 || i == nx - 1 || j == ny - 1) {
                phi[at(i, j)] = edge_heights[at(i, j)] * STANDARD_GRAVITY;
                mean_edge += phi[at(i, j)];
                ++edge_count;
            }
    mean_edge /= edge_count;
    for (int j = 1; j + 1 < ny; ++j)
        for (int i = 1; i + 1 < nx; ++i) phi[at(i, j)] = mean_edge;
    solve_poisson(phi, rhs, nx, ny);
    std::vector<double> heights(phi.size());
    for (size_t k = 0; k < phi.size(); ++k) heights[k] = phi[k] / STANDARD_GRAVITY;
    return heights;
}
