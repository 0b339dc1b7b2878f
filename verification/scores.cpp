#include "verification/scores.h"

#include <cmath>
#include <limits>

ScoreRegion interior_region(int columns, int rows) {
    return {"interior", 2, columns - 1, 2, rows - 1};
}

ScoreRegion core_region(int columns, int rows) {
    return {"core", 5, columns - 5, 5, rows - 5};
}

MapScores score_map(const GridField& forecast, const GridField& analysis, const ScoreRegion& region,
                    const GridPoints& left_out) {
    const auto kept = [&](int i, int j) { return !has_point(left_out, i, j); };
    double error_sum = 0;           // m
    double squared_error_sum = 0;   // m2
    double gradient_error_sum = 0;  // m
    double gradient_sum = 0;        // m
    long points = 0;
    for (int j = region.first_row; j <= region.last_row; ++j) {
        for (int i = region.first_column; i <= region.last_column; ++i) {
            if (!kept(i, j))
                continue;
            const double e = double(forecast(i, j)) - double(analysis(i, j));
            error_sum += e;
            squared_error_sum += e * e;
            ++points;
            if (i < region.last_column && kept(i + 1, j)) {
                const double f_dx = double(forecast(i + 1, j)) - double(forecast(i, j));
                const double a_dx = double(analysis(i + 1, j)) - double(analysis(i, j));
                gradient_error_sum += std::fabs(f_dx - a_dx);
                gradient_sum += std::fmax(std::fabs(f_dx), std::fabs(a_dx));
            }
            if (j < region.last_row && kept(i, j + 1)) {
                const double f_dy = double(forecast(i, j + 1)) - double(forecast(i, j));
                const double a_dy = double(analysis(i, j + 1)) - double(analysis(i, j));
                gradient_error_sum += std::fabs(f_dy - a_dy);
                gradient_sum += std::fmax(std::fabs(f_dy), std::fabs(a_dy));
            }
        }
    }
    MapScores scores;
    if (points == 0) {
        const float unset = std::numeric_limits<float>::quiet_NaN();
        return {unset, unset, unset};
    }
    scores.bias = float(error_sum / double(points));
    scores.rms = float(std::sqrt(squared_error_sum / double(points)));
    scores.s1 = gradient_sum > 0 ? float(100.0 * gradient_error_sum / gradient_sum)
                                 : std::numeric_limits<float>::quiet_NaN();
    return scores;
}
