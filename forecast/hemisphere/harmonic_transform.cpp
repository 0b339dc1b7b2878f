#include "forecast/hemisphere/harmonic_transform.h"

using Complex = std::complex<double>;

HarmonicTransform harmonic_transform(const GaussianGrid& grid, const HarmonicModes& modes) {
    return HarmonicTransform{grid, modes, legendre_table(modes, grid.mu)};
}

void fourier_from_modes(const HarmonicModes& modes, const double* table_row,
                        const Complex* coefficients, Complex* fourier) {
    for (int m = 0; m <= modes.truncation; ++m) {
        Complex sum(0, 0);
        for (int i = modes.first[m]; i < modes.first[m + 1]; ++i)
            sum += coefficients[i] * table_row[i];
        fourier[m] = sum;
    }
}

void add_modes_from_fourier(const HarmonicModes& modes, const double* table_row, double weight,
                            const Complex* fourier, Complex* coefficients) {
    for (int m = 0; m <= modes.truncation; ++m) {
        const Complex f = weight * fourier[m];
        for (int i = modes.first[m]; i < modes.first[m + 1]; ++i)
            coefficients[i] += f * table_row[i];
    }
}

std::vector<Complex> grid_to_harmonics(const HarmonicTransform& transform,
                                       FourierTransform& fourier, const std::vector<double>& grid) {
    const int columns = transform.grid.longitudes;
    const std::size_t count = transform.modes.count();
    std::vector<Complex> coefficients(count), row_fourier(transform.modes.truncation + 1),
        unused(transform.modes.truncation + 1);
    const std::vector<double> zeros(columns, 0.0);
    for (std::size_t k = 0; k < transform.grid.mu.size(); ++k) {
        coefficients_from_rows(fourier, &grid[k * columns], zeros.data(), row_fourier.data(),
                               unused.data());
        add_modes_from_fourier(transform.modes, &transform.table.p[k * count],
                               2 * transform.grid.weights[k], row_fourier.data(),
                               coefficients.data());
    }
    return coefficients;
}

std::vector<double> harmonics_to_grid(const HarmonicTransform& transform, FourierTransform& fourier,
                                      const std::vector<Complex>& coefficients) {
    const int columns = transform.grid.longitudes;
    const std::size_t count = transform.modes.count();
    std::vector<double> grid(transform.grid.mu.size() * columns), unused(columns);
    std::vector<Complex> row_fourier(transform.modes.truncation + 1),
        zeros(transform.modes.truncation + 1);
    for (std::size_t k = 0; k < transform.grid.mu.size(); ++k) {
        fourier_from_modes(transform.modes, &transform.table.p[k * count], coefficients.data(),
                           row_fourier.data());
        rows_from_coefficients(fourier, row_fourier.data(), zeros.data(), &grid[k * columns],
                               unused.data());
    }
    return grid;
}
