/*
 * Brings source fields onto the model grid and describes the part of it they leave uncovered. The
 * model points are computed once and shared; fields and winds are located against that list and
 * interpolated in its order, so the result for point k belongs to entry k of the list. Wind pairs
 * are also turned from the source's directions to the model's axes. The coverage summary relies on
 * the same row-by-row order and on NaN marking the points without a value.
 */
#include "ingest/model_fields.h"

#include <cmath>

#include "model_grid/grid_projection.h"

namespace {

// "1-8" or "3" or "1-2, 5".
std::string ranges(const std::vector<int>& numbers) {
    std::string text;
    for (size_t k = 0; k < numbers.size();) {
        // Needs ascending numbers: a run grows only while the next number is exactly one higher.
        // For 1, 2, 5 the first run ends at index 1 and gives "1-2", then k moves to index 2 and
        // gives ", 5".
        size_t end = k;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
        if (!text.empty())
            text += ", ";
        text += std::to_string(numbers[k]);
        if (end > k)
            text += "-" + std::to_string(numbers[end]);
        k = end + 1;
    }
    return text;
}

}  // namespace

const std::vector<TargetPoint>& model_points() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<TargetPoint> points = [] {
        std::vector<TargetPoint> p;
        // Rows outside, columns inside: coverage_of computes its index from this order.
        for (int j = 1; j <= MAX_GRID_ROWS; ++j)
            for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
                const auto ll = grid_projection::grid_to_latlon({double(i), double(j)});
                p.push_back({ll.lat_deg, ll.lon_deg, double(i), double(j)});
            }
        return p;
    }();
    return points;
}

GridValues on_model_grid(const SourceField& field) {
    const std::vector<SourcePosition> at = locate(*field.grid, model_points());
    GridValues values(at.size());
    for (size_t k = 0; k < at.size(); ++k)
        values[k] = interpolate(*field.grid, field.values, at[k]);
    return values;
}

ModelWind wind_on_model_grid(const SourceField& u, const SourceField& v, bool grid_relative) {
    const std::vector<SourcePosition> at_u = locate(*u.grid, model_points());
    // This compares the grid pointers, not the contents; components that share one grid object are
    // located once.
    const std::vector<SourcePosition> at_v =
        u.grid == v.grid ? at_u : locate(*v.grid, model_points());
    ModelWind wind;
    wind.x.resize(at_u.size());
    wind.y.resize(at_u.size());
    for (size_t k = 0; k < at_u.size(); ++k) {
        const double a = interpolate(*u.grid, u.values, at_u[k]);
        const double b = interpolate(*v.grid, v.values, at_v[k]);
        // a, b lie along the source's column axis (grid-relative) or local east, and the
        // direction 90 degrees to the left of it.
        double angle = at_u[k].column_axis_angle;
        if (!grid_relative) {
            // Local east on the model plane.
            const TargetPoint& p = model_points()[k];
            // Only the direction of the step across 0.02 degrees of longitude matters, so its
            // length is not normalised.
            const double h = 0.01;
            const auto e0 = grid_projection::latlon_to_grid({p.lat, p.lon - h});
            const auto e1 = grid_projection::latlon_to_grid({p.lat, p.lon + h});
            // j grows southward while Y points north, hence the minus sign; the angle is
            // counterclockwise from X.
            angle = std::atan2(-(e1.j - e0.j), e1.i - e0.i);
        }
        // Rotation by the angle: with a = 10, b = 0 and an angle of 90 degrees, x is 0 and y is
        // 10. A NaN in either component makes both results NaN.
        wind.x[k] = a * std::cos(angle) - b * std::sin(angle);
        wind.y[k] = a * std::sin(angle) + b * std::cos(angle);
    }
    return wind;
}

Coverage coverage_of(const GridValues& values) {
    Coverage c;
    auto out = [&](int i, int j) {
        return std::isnan(values[static_cast<size_t>(j - 1) * MAX_GRID_COLUMNS + (i - 1)]);
    };
    std::vector<int> rows, columns;
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        bool all = true;
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            all = all && out(i, j);
            c.outside += out(i, j) ? 1 : 0;
        }
        if (all)
            rows.push_back(j);
    }
    if (c.outside == 0)
        return c;
    for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
        bool all = true;
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) all = all && out(i, j);
        if (all)
            columns.push_back(i);
    }
    // Points in a wholly missing row or column are already reported and must not be counted again
    // in the remainder.
    auto in_listed = [&](int i, int j) {
        for (int r : rows)
            if (r == j)
                return true;
        for (int col : columns)
            if (col == i)
                return true;
        return false;
    };
    // The bounds start inverted so that the first point found sets them; they are read only when
    // rest is above zero.
    int rest = 0, i1 = 99, i2 = 0, j1 = 99, j2 = 0;
    for (int j = 1; j <= MAX_GRID_ROWS; ++j)
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i)
            if (out(i, j) && !in_listed(i, j)) {
                ++rest;
                i1 = std::min(i1, i);
                i2 = std::max(i2, i);
                j1 = std::min(j1, j);
                j2 = std::max(j2, j);
            }
    std::vector<std::string> parts;
    if (!rows.empty())
        parts.push_back("whole row" + std::string(rows.size() > 1 ? "s " : " ") + ranges(rows));
    if (!columns.empty())
        parts.push_back("whole column" + std::string(columns.size() > 1 ? "s " : " ") +
                        ranges(columns));
    if (rest > 0) {
        std::vector<std::string> corners;
        if (out(1, 1) && !in_listed(1, 1))
            corners.push_back("north-west");
        if (out(MAX_GRID_COLUMNS, 1) && !in_listed(MAX_GRID_COLUMNS, 1))
            corners.push_back("north-east");
        if (out(1, MAX_GRID_ROWS) && !in_listed(1, MAX_GRID_ROWS))
            corners.push_back("south-west");
        if (out(MAX_GRID_COLUMNS, MAX_GRID_ROWS) && !in_listed(MAX_GRID_COLUMNS, MAX_GRID_ROWS))
            corners.push_back("south-east");
        // With rows 1-2 wholly out and three more points at (1,3), (2,3) and (1,4), the text reads
        // "whole rows 1-2, 3 more in columns 1-2 of rows 3-4".
        std::string text = (parts.empty() ? "" : std::to_string(rest) + " more ") + "in columns " +
                           std::to_string(i1) + "-" + std::to_string(i2) + " of rows " +
                           std::to_string(j1) + "-" + std::to_string(j2);
        // Three corners come out as ", with the north-west, north-east and south-west corners".
        for (size_t k = 0; k < corners.size(); ++k)
            text += (k == 0                    ? ", with the "
                     : k + 1 == corners.size() ? " and "
                                               : ", ") +
                    corners[k];
        if (!corners.empty())
            text += corners.size() > 1 ? " corners" : " corner";
        parts.push_back(text);
    }
    for (size_t k = 0; k < parts.size(); ++k) c.where += (k ? ", " : "") + parts[k];
    return c;
}
