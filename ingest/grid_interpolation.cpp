/*
 * Interpolates fields from a source grid to target points in two stages: locate finds where each
 * target lies in the grid, and interpolate then reads a field on that same grid at such a
 * position. On grids with columns and rows the position is a fractional column x and row y, and
 * cubic convolution runs along the rows and then across them. Reduced rows differ in their
 * spacing, so there only y and the target's longitude count, with cubic convolution along each row
 * and a Lagrange polynomial across the rows. A missing value is NaN, and it makes the result NaN
 * when an inner neighbour needs it.
 */
#include "ingest/grid_interpolation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model_grid/grid_projection.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Keys' cubic convolution weights for the neighbours -1, 0, 1, 2 at fraction t.
void keys_weights(double t, double w[4]) {
    // The weights sum to one and reproduce the grid values: t = 0 gives 0, 1, 0, 0, and t = 0.5
    // gives -1/16, 9/16, 9/16, -1/16.
    const double t2 = t * t, t3 = t2 * t;
    w[0] = (-t3 + 2.0 * t2 - t) / 2.0;
    w[1] = (3.0 * t3 - 5.0 * t2 + 2.0) / 2.0;
    w[2] = (-3.0 * t3 + 4.0 * t2 + t) / 2.0;
    w[3] = (t3 - t2) / 2.0;
}

// The four values around a cell along one line, the outer ones extrapolated linearly where
// they are off the grid; NaN if an inner one is missing.
double cubic(double v[4], bool present[4], double t) {
    // The present flags are tested before the values because bicubic leaves the entry of an absent
    // row unset. An inner NaN counts even where its weight would be zero.
    if (!present[1] || !present[2] || std::isnan(v[1]) || std::isnan(v[2]))
        return NaN;
    // This overwrites the caller's array. Inner values 10 and 14 give 6 here, and 18 on the other
    // side.
    if (!present[0] || std::isnan(v[0]))
        v[0] = 2.0 * v[1] - v[2];
    if (!present[3] || std::isnan(v[3]))
        v[3] = 2.0 * v[2] - v[1];
    double w[4];
    keys_weights(t, w);
    return w[0] * v[0] + w[1] * v[1] + w[2] * v[2] + w[3] * v[3];
}

bool periodic_in_longitude(int count, double step) {
    // 360 columns of 1 degree close the circle. 361 columns, with the first meridian repeated at
    // the end, do not, and are handled as a grid with two edges.
    return count > 1 && std::fabs(std::fabs(step) * count - 360.0) < 1e-6 * 360.0;
}

// Longitude offset from the first point, brought into the direction of the steps.
double longitude_offset(double lon, double first, double step) {
    // fmod keeps the sign of the difference, so a turn is added or taken off to match the step.
    // From 0 with step 1, longitude -10 becomes 350; with step -1, longitude 10 becomes -350.
    // Dividing by the step therefore never gives a negative column.
    double d = std::fmod(lon - first, 360.0);
    if (step > 0 && d < 0)
        d += 360.0;
    if (step < 0 && d > 0)
        d -= 360.0;
    return d;
}

double bicubic(const SourceGrid& grid, const std::vector<double>& values, double x, double y,
               bool wrap) {
    const int nx = grid.columns, ny = grid.rows;
    int ci = static_cast<int>(std::floor(x)), rj = static_cast<int>(std::floor(y));
    // A target on the last column takes the cell before it with fraction 1, so both inner
    // neighbours exist: with 5 columns, x = 4 gives ci = 3 and tx = 1. A wrapping grid needs no
    // such step, as its last cell runs from the last column to the first.
    if (!wrap && ci >= nx - 1)
        ci = nx - 2;
    if (rj >= ny - 1)
        rj = ny - 2;
    const double tx = x - ci, ty = y - rj;
    double rows[4];
    bool row_present[4];
    for (int r = 0; r < 4; ++r) {
        const int row = rj - 1 + r;
        row_present[r] = row >= 0 && row < ny;
        if (!row_present[r])
            continue;
        double v[4];
        bool present[4];
        for (int c = 0; c < 4; ++c) {
            int column = ci - 1 + c;
            if (wrap)
                column = (column % nx + nx) % nx;
            present[c] = column >= 0 && column < nx;
            v[c] = present[c] ? values[static_cast<size_t>(row) * nx + column] : NaN;
        }
        rows[r] = cubic(v, present, tx);
    }
    // A NaN from an outer row is replaced by extrapolation here, while one from an inner row makes
    // the whole result NaN.
    return cubic(rows, row_present, ty);
}

// Along one reduced row, at a longitude; NaN where the row does not reach it.
double along_row(const SourceGrid& grid, const std::vector<double>& values, int row, double lon) {
    const int start = grid.row_start[row], count = grid.row_count[row];
    // A row of one point has no step to measure, so its value serves every longitude.
    if (count == 1)
        return values[start];
    const double step = grid.lon[start + 1] - grid.lon[start];
    // Written as a negation so that a NaN step is refused too.
    if (!(std::fabs(step) > 1e-9 && std::fabs(step) < 360.0))
        return NaN;  // not a row of evenly spaced longitudes
    const bool wrap = periodic_in_longitude(count, step);
    const double x = longitude_offset(lon, grid.lon[start], step) / step;
    // This also catches longitudes before the first point, since their offset has been turned into
    // a large positive one.
    if (!wrap && x > count - 1 + 1e-9)
        return NaN;
    int ci = std::min(static_cast<int>(std::floor(x)), wrap ? count - 1 : count - 2);
    double v[4];
    bool present[4];
    for (int c = 0; c < 4; ++c) {
        int column = ci - 1 + c;
        if (wrap)
            column = (column % count + count) % count;
        present[c] = column >= 0 && column < count;
        v[c] = present[c] ? values[static_cast<size_t>(start + column)] : NaN;
    }
    return cubic(v, present, x - ci);
}

double lagrange_across_rows(const SourceGrid& grid, const std::vector<double>& values,
                            const SourcePosition& at) {
    // Takes up to two rows on each side of the target. An outer row that is off the grid or has no
    // value is dropped, which lowers the degree of the polynomial, but a missing value on an inner
    // row gives NaN.
    const int rj = static_cast<int>(std::floor(at.y));
    double lat[4], v[4];
    int n = 0;
    for (int r = rj - 1; r <= rj + 2; ++r) {
        if (r < 0 || r >= grid.rows)
            continue;
        const double value = along_row(grid, values, r, at.lon);
        if (std::isnan(value)) {
            if (r == rj || r == rj + 1)
                return NaN;
            continue;
        }
        lat[n] = grid.lat[grid.row_start[r]];
        v[n] = value;
        ++n;
    }
    // The target latitude from the fraction between the two inner rows.
    const double lat_a = grid.lat[grid.row_start[rj]];
    const double lat_b = grid.lat[grid.row_start[std::min(rj + 1, grid.rows - 1)]];
    // Undoes the fraction locate computed: 0.25 of the way from row 60 to row 58 is latitude 59.5.
    // The last row has no successor, so it is paired with itself and the target is its own
    // latitude.
    const double target = lat_a + (at.y - rj) * (lat_b - lat_a);
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        // The weight is 1 at the row's own latitude and 0 at the others'. It divides by latitude
        // differences, so the rows used must all differ in latitude.
        double w = 1;
        for (int m = 0; m < n; ++m)
            if (m != k)
                w *= (target - lat[m]) / (lat[k] - lat[m]);
        sum += w * v[k];
    }
    return sum;
}

struct Plane {
    double x = 0, y = 0;
};

Plane on_model_plane(double lat, double lon) {
    if (!(lat > -80.0 && lat <= 90.0))
        return {1e9,
                1e9};  // far from any model point; the projection is singular at the south pole
    const grid_projection::GridPoint g = grid_projection::latlon_to_grid({lat, lon});
    return {g.i, -g.j};  // north up
}

// Inverts the bilinear map of a cell's corners p00, p10, p01, p11 at the point q.
bool inside_cell(const Plane c[4], Plane q, double& s, double& t) {
    // Newton's method from the middle of the cell, for at most 20 steps. The corners must come in
    // the order p00, p10, p01, p11, with s running along the columns and t along the rows.
    s = 0.5;
    t = 0.5;
    for (int iteration = 0; iteration < 20; ++iteration) {
        const double px = (1 - s) * (1 - t) * c[0].x + s * (1 - t) * c[1].x + (1 - s) * t * c[2].x +
                          s * t * c[3].x;
        const double py = (1 - s) * (1 - t) * c[0].y + s * (1 - t) * c[1].y + (1 - s) * t * c[2].y +
                          s * t * c[3].y;
        const double dxs = (1 - t) * (c[1].x - c[0].x) + t * (c[3].x - c[2].x);
        const double dys = (1 - t) * (c[1].y - c[0].y) + t * (c[3].y - c[2].y);
        const double dxt = (1 - s) * (c[2].x - c[0].x) + s * (c[3].x - c[1].x);
        const double dyt = (1 - s) * (c[2].y - c[0].y) + s * (c[3].y - c[1].y);
        const double det = dxs * dyt - dxt * dys;
        // The derivatives are dependent, as in a cell collapsed to a line or a point, and no step
        // can be solved for.
        if (det == 0)
            return false;
        const double ex = q.x - px, ey = q.y - py;
        const double ds = (ex * dyt - ey * dxt) / det;
        const double dt = (dxs * ey - dys * ex) / det;
        s += ds;
        t += dt;
        if (std::fabs(ds) < 1e-12 && std::fabs(dt) < 1e-12)
            break;
    }
    const double e = 1e-9;
    return s >= -e && s <= 1 + e && t >= -e && t <= 1 + e;
}

std::vector<SourcePosition> locate_structured(const SourceGrid& grid,
                                              const std::vector<TargetPoint>& points) {
    const int nx = grid.columns, ny = grid.rows;
    std::vector<Plane> plane(grid.lat.size());
    for (size_t k = 0; k < plane.size(); ++k) plane[k] = on_model_plane(grid.lat[k], grid.lon[k]);
    auto at = [&](int c, int r) { return plane[static_cast<size_t>(r) * nx + c]; };
    auto distance2 = [&](int c, int r, Plane q) {
        const Plane p = at(c, r);
        return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    };

    // The source cell around q near the point (c, r), if there is one.
    auto cell_near = [&](int c, int r, Plane q, SourcePosition& p) {
        // A cell is named by its lowest column and row, so those touching column 5 are 4 and 5.
        // The search goes one cell further each way, because the nearest point need not be a
        // corner of the cell that holds q.
        for (int cr = r - 2; cr <= r + 1; ++cr)
            for (int cc = c - 2; cc <= c + 1; ++cc) {
                if (cc < 0 || cr < 0 || cc + 1 >= nx || cr + 1 >= ny)
                    continue;
                const Plane corners[4] = {at(cc, cr), at(cc + 1, cr), at(cc, cr + 1),
                                          at(cc + 1, cr + 1)};
                double s = 0, t = 0;
                if (!inside_cell(corners, q, s, t))
                    continue;
                p.inside = true;
                p.x = cc + std::clamp(s, 0.0, 1.0);
                p.y = cr + std::clamp(t, 0.0, 1.0);
                // The direction of increasing column at the target itself, blended from the two
                // edges of the cell that run along the columns.
                const double ax =
                    (1 - t) * (corners[1].x - corners[0].x) + t * (corners[3].x - corners[2].x);
                const double ay =
                    (1 - t) * (corners[1].y - corners[0].y) + t * (corners[3].y - corners[2].y);
                p.column_axis_angle = std::atan2(ay, ax);
                return true;
            }
        return false;
    };

    std::vector<SourcePosition> found(points.size());
    // The walk's position carries over from one target to the next, so neighbouring targets need
    // only short walks.
    int c = nx / 2, r = ny / 2;
    for (size_t k = 0; k < points.size(); ++k) {
        // The same flip of j as in on_model_plane, without which targets and source points would
        // be mirrored against each other.
        const Plane q{points[k].i, -points[k].j};
        found[k].lon = points[k].lon;
        // Walk downhill to the nearest source point, from the last one found.
        double best = distance2(c, r, q);
        // Ends because each move strictly lowers the distance.
        for (bool moved = true; moved;) {
            moved = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int cc = c + dc, rr = r + dr;
                    if (cc < 0 || rr < 0 || cc >= nx || rr >= ny)
                        continue;
                    const double d = distance2(cc, rr, q);
                    if (d < best) {
                        best = d;
                        c = cc;
                        r = rr;
                        moved = true;
                    }
                }
        }
        if (cell_near(c, r, q, found[k]))
            continue;
        // A walk can stop short on a strongly curved grid: look at every point.
        int nc = c, nr = r;
        for (int rr = 0; rr < ny; ++rr)
            for (int cc = 0; cc < nx; ++cc) {
                const double d = distance2(cc, rr, q);
                if (d < best) {
                    best = d;
                    nc = cc;
                    nr = rr;
                }
            }
        // If no point is nearer, the same cells would be searched again. When this search fails
        // too, the position is not marked inside.
        if (nc != c || nr != r)
            cell_near(nc, nr, q, found[k]);
    }
    return found;
}

// The direction of local east on the model plane at a point, radians from the i axis.
double east_angle(const TargetPoint& p) {
    // A centred difference over 0.02 degrees of longitude.
    const double h = 0.01;
    const Plane a = on_model_plane(p.lat, p.lon - h), b = on_model_plane(p.lat, p.lon + h);
    return std::atan2(b.y - a.y, b.x - a.x);
}

}  // namespace

std::vector<SourcePosition> locate(const SourceGrid& grid, const std::vector<TargetPoint>& points) {
    if (grid.kind == GridKind::Structured)
        return locate_structured(grid, points);
    std::vector<SourcePosition> found(points.size());
    for (size_t k = 0; k < points.size(); ++k) {
        SourcePosition& p = found[k];
        p.lon = points[k].lon;
        p.column_axis_angle = east_angle(points[k]);
        if (grid.kind == GridKind::RegularLatLon) {
            // The steps come from the first two points and from the first point of the second row,
            // so the grid needs at least two columns and two rows, stored row by row. A negative
            // step works as well: from 90 in steps of -1, latitude 60 is row 30.
            const double lon_step = grid.lon[1] - grid.lon[0];
            const double lat_step = grid.lat[static_cast<size_t>(grid.columns)] - grid.lat[0];
            if (!(std::fabs(lon_step) > 1e-9 && std::fabs(lon_step) < 360.0 &&
                  std::fabs(lat_step) > 1e-9 && std::fabs(lat_step) <= 180.0))
                continue;  // steps that place no point: nothing is covered
            const bool wrap = periodic_in_longitude(grid.columns, lon_step);
            p.x = longitude_offset(points[k].lon, grid.lon[0], lon_step) / lon_step;
            p.y = (points[k].lat - grid.lat[0]) / lat_step;
            const double e = 1e-9;
            // x needs no lower bound, since longitude_offset has the sign of the step.
            p.inside =
                (wrap || p.x <= grid.columns - 1 + e) && p.y >= -e && p.y <= grid.rows - 1 + e;
            p.x = std::max(p.x, 0.0);
            p.y = std::clamp(p.y, 0.0, grid.rows - 1.0);
        } else {
            const int rows = grid.rows;
            for (int r = 0; r + 1 < rows; ++r) {
                const double a = grid.lat[grid.row_start[r]], b = grid.lat[grid.row_start[r + 1]];
                // The product is zero or negative when the target lies on or between the two rows,
                // whichever way they run: 88.5 between 89 and 87 gives y = r + 0.25. Targets
                // beyond the outermost rows match no pair and are not extrapolated.
                if ((points[k].lat - a) * (points[k].lat - b) <= 0 && a != b) {
                    p.inside = true;
                    p.y = r + (points[k].lat - a) / (b - a);
                    break;
                }
            }
        }
    }
    return found;
}

double interpolate(const SourceGrid& grid, const std::vector<double>& values,
                   const SourcePosition& at) {
    if (!at.inside)
        return NaN;
    switch (grid.kind) {
        case GridKind::RegularLatLon:
            // The wrap test must agree with the one in locate, which accepts x past the last
            // column only on a grid that closes the circle.
            return bicubic(grid, values, at.x, at.y,
                           periodic_in_longitude(grid.columns, grid.lon[1] - grid.lon[0]));
        case GridKind::Structured:
            return bicubic(grid, values, at.x, at.y, false);
        case GridKind::ReducedRows:
            return lagrange_across_rows(grid, values, at);
    }
    return NaN;
}
