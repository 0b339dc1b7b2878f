#include "model_grid/eta_analysis.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

using grid_projection::GRID6_COLUMNS;
using grid_projection::GRID6_ROWS;

EtaAnalysis read_eta_analysis(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw InputFileError(path + ": cannot open the Eta analysis");
    EtaAnalysis eta;
    eta.height_m.assign(GRID6_COLUMNS * GRID6_ROWS, 0.0);
    eta.present.assign(GRID6_COLUMNS * GRID6_ROWS, false);
    std::string line;
    int line_number = 0;
    int points = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int i = 0, j = 0;
        double lat = 0, lon = 0, z = 0, absv = 0;
        if (!(fields >> i >> j >> lat >> lon >> z >> absv))
            throw InputFileError(path + ":" + std::to_string(line_number) +
                                 ": expected six numbers: i j lat lon z500 absv500");
        if (i < 1 || i > GRID6_COLUMNS || j < 1 || j > GRID6_ROWS)
            throw InputFileError(path + ":" + std::to_string(line_number) +
                                 ": grid point outside 53 x 45");
        const size_t k = static_cast<size_t>(j - 1) * GRID6_COLUMNS + (i - 1);
        if (eta.present[k])
            throw InputFileError(path + ":" + std::to_string(line_number) +
                                 ": grid point given twice");
        eta.present[k] = true;
        eta.height_m[k] = z;
        ++points;
    }
    if (points != GRID6_COLUMNS * GRID6_ROWS)
        throw InputFileError(path + ": holds " + std::to_string(points) +
                             " grid points, expected 2385 (53 x 45)");
    return eta;
}

double eta_height_at(const EtaAnalysis& eta, grid_projection::Grid6Point p) {
    if (!(p.i6 >= 1.0 && p.i6 <= GRID6_COLUMNS && p.j6 >= 1.0 && p.j6 <= GRID6_ROWS))
        throw std::logic_error("model grid point outside the Eta analysis grid");
    const int i0 = std::min(static_cast<int>(std::floor(p.i6)), GRID6_COLUMNS - 1);
    const int j0 = std::min(static_cast<int>(std::floor(p.j6)), GRID6_ROWS - 1);
    const double fi = p.i6 - i0;
    const double fj = p.j6 - j0;
    auto at = [&](int i, int j) {
        return eta.height_m[static_cast<size_t>(j - 1) * GRID6_COLUMNS + (i - 1)];
    };
    const double south = at(i0, j0) * (1.0 - fi) + at(i0 + 1, j0) * fi;
    const double north = at(i0, j0 + 1) * (1.0 - fi) + at(i0 + 1, j0 + 1) * fi;
    return south * (1.0 - fj) + north * fj;
}

ModelInput input_from_eta(const EtaAnalysis& eta) {
    ModelInput input = projection_input();
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            const grid_projection::GridPoint g{static_cast<double>(i), static_cast<double>(j)};
            input.height_analysis(i, j) =
                static_cast<float>(eta_height_at(eta, grid_projection::grid_to_grid6(g)));
        }
    }
    return input;
}
