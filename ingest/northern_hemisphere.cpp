// The source grid's rows and columns are read as they come: a regular latitude/longitude grid
// (columns x rows) or a grid of rows of equal length (a regular Gaussian grid, which the
// libraries give as rows of constant latitude). Only the row latitudes and the first row's
// longitudes are looked at; the values are picked from the source, never interpolated.
#include "ingest/northern_hemisphere.h"

#include <cmath>
#include <cstdio>

#include "hemisphere_file/hemisphere_file.h"
#include "ingest/ingest_error.h"
#include "model_grid/height_bounds.h"

namespace {

// Positions closer than this (degrees) are one position.
constexpr double SAME_DEGREES = 1e-4;

// Four significant digits, enough for a message: 87.5 prints as "87.5". Values within SAME_DEGREES
// of zero print as "0", so rounding noise never shows as "-0" or "1e-05".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", std::fabs(value) < SAME_DEGREES ? 0.0 : value);
    return text;
}

// "100 E", "160 W", "0", "180"
std::string longitude_text(double lon) {
    // The remainder folds a longitude into -180 to 180, whichever convention the source uses: 200
    // becomes -160 and prints as "160 W". At 0 and at 180 the letter is dropped, as east and west
    // meet there.
    lon = std::remainder(lon, 360.0);
    if (std::fabs(lon) < SAME_DEGREES || std::fabs(std::fabs(lon) - 180) < SAME_DEGREES)
        return number(std::fabs(lon));
    return number(std::fabs(lon)) + (lon > 0 ? " E" : " W");
}

// Brings a longitude into one turn from 0: -90 gives 270. A tiny negative value lands next to 360
// rather than 0, so a caller looking for 0 has to test both ends.
double east_of_zero(double lon) {
    const double l = std::fmod(lon, 360.0);
    return l < 0 ? l + 360 : l;
}

// Needs at least two values, which rows_of makes sure of. Each step is compared with the first
// one, sign included, so descending values pass as well.
bool evenly_spaced(const std::vector<double>& values) {
    const double step = values[1] - values[0];
    for (size_t k = 2; k < values.size(); ++k)
        if (std::fabs(values[k] - values[k - 1] - step) > SAME_DEGREES)
            return false;
    return true;
}

[[noreturn]] void not_covered(const std::string& path, const std::string& what) {
    throw IngestError(path + ": does not cover the Northern Hemisphere: " + what);
}

// The grid as rows of equal length: the index of each row's first point.
struct Rows {
    size_t columns = 0;
    std::vector<size_t> start;
};

// Runs before anything else reads the positions: column_order and row_order index lat and lon
// without checks of their own and rely on the bounds and the minimum size established here.
Rows rows_of(const SourceGrid& grid, const std::string& path) {
    Rows rows;
    if (grid.kind == GridKind::Structured)
        not_covered(path, "it is on a " + grid.description + ", not a latitude/longitude one");
    if (grid.kind == GridKind::RegularLatLon) {
        rows.columns = size_t(grid.columns);
        for (int j = 0; j < grid.rows; ++j) rows.start.push_back(size_t(j) * rows.columns);
    } else {
        // Rows given with their own lengths pass only when all lengths equal the first; one
        // differing row makes the grid reduced, and its columns would not line up from row to row.
        for (size_t j = 0; j < grid.row_count.size(); ++j) {
            if (grid.row_count[j] != grid.row_count[0])
                not_covered(path, "it is on a " + grid.description +
                                      ", whose rows differ in length (a reduced grid), not a "
                                      "regular latitude/longitude one");
            rows.start.push_back(size_t(grid.row_start[j]));
        }
        rows.columns = grid.row_count.empty() ? 0 : size_t(grid.row_count[0]);
    }
    // Every row has to end inside the positions, and lat and lon have to be equally long, since
    // later code uses one index for both.
    const size_t points = grid.lat.size();
    for (const size_t s : rows.start)
        if (s + rows.columns > points || grid.lon.size() != points)
            throw IngestError(path + ": the " + grid.description +
                              " holds fewer positions than its rows: the file is damaged");
    // Two of each are the least from which a step can be taken; evenly_spaced reads the second
    // value unconditionally. A grid with no rows at all also ends here.
    if (rows.columns < 2 || rows.start.size() < 2)
        not_covered(path, "its " + grid.description + " has fewer than 2 rows or columns");
    return rows;
}

// The source columns in the companion's order, from longitude 0 eastward; the bands missing
// are added to missing.
std::vector<size_t> column_order(const SourceGrid& grid, const Rows& rows, const std::string& path,
                                 std::vector<std::string>& missing) {
    std::vector<double> lon(rows.columns);
    for (size_t i = 0; i < rows.columns; ++i) lon[i] = grid.lon[rows.start[0] + i];
    // Equal longitudes would pass as evenly spaced with a step of 0, so that case is refused
    // separately before the step is used as a divisor.
    if (!evenly_spaced(lon) || std::fabs(lon[1] - lon[0]) < SAME_DEGREES)
        throw IngestError(path + ": the longitudes of its " + grid.description +
                          " are not evenly spaced");
    const double step = std::fabs(lon[1] - lon[0]);
    // A step of 2.5 gives 144 columns to the circle; a step of 7 gives 51.43 and is refused. The
    // tolerance is relative, so it scales with the number of columns.
    const double turns = 360.0 / step;
    const size_t circle = size_t(std::lround(turns));
    if (std::fabs(turns - double(circle)) > 1e-6 * turns)
        throw IngestError(path + ": the longitudes of its " + grid.description + " step " +
                          number(step) + " degrees, which does not divide the circle");
    if (rows.columns < circle) {
        // The band east of the last column and west of the first (in the source's direction).
        const bool eastward = lon[1] > lon[0];
        // The ends are those of the gap, not of the data: the gap starts at the data's eastern
        // edge. Columns from 0 to 90 E give "longitudes 90 E to 0".
        const double west_end = eastward ? lon.back() : lon.front();
        const double east_end = eastward ? lon.front() : lon.back();
        missing.push_back("longitudes " + longitude_text(west_end) + " to " +
                          longitude_text(east_end));
        // Returns instead of throwing so that the caller can still collect missing latitudes and
        // name every band in one message. The empty order is never used, because a non-empty
        // missing list ends the work.
        return {};
    }
    // Columns beyond the circle repeat the first ones (360 after 0).
    size_t zero = circle;
    // The value circle stands for "not found". Only the first circle columns are searched, so a
    // repeated closing column is never chosen as the start.
    for (size_t i = 0; i < circle; ++i) {
        const double l = east_of_zero(lon[i]);
        if (l < SAME_DEGREES || 360 - l < SAME_DEGREES)
            zero = i;
    }
    // With a step of 2.5 starting at 1.25, for example, the columns nearest to 0 are 1.25 and
    // 358.75; the grid is refused because values are not interpolated.
    if (zero == circle)
        throw IngestError(path + ": the longitudes of its " + grid.description + " (from " +
                          longitude_text(lon[0]) + " every " + number(step) +
                          " degrees) have no column at 0, where the companion's columns start");
    std::vector<size_t> order(circle);
    const bool eastward = lon[1] > lon[0];
    // Source columns from -180 by 2.5 have zero at 72, so the order is 72 to 143, then 0 to 71.
    // For a westward source the index counts down; adding circle first keeps the unsigned
    // subtraction from going below 0.
    for (size_t k = 0; k < circle; ++k)
        order[k] = eastward ? (zero + k) % circle : (zero + circle - k) % circle;
    return order;
}

// The source rows in the companion's order, from the north to the equator; the rows' latitudes
// go into latitudes, the bands missing into missing. regular says the rows are evenly spaced.
std::vector<size_t> row_order(const SourceGrid& grid, const Rows& rows,
                              std::vector<double>& latitudes, bool& regular,
                              std::vector<std::string>& missing, const std::string& path) {
    std::vector<double> lat;
    for (const size_t s : rows.start) lat.push_back(grid.lat[s]);
    const bool northward = lat.back() > lat.front();
    // The comparisons are negated so that a NaN latitude fails them too. Equal neighbours are also
    // refused.
    for (size_t k = 1; k < lat.size(); ++k)
        if (northward ? !(lat[k] > lat[k - 1]) : !(lat[k] < lat[k - 1]))
            throw IngestError(path + ": the latitudes of its " + grid.description +
                              " do not run one way from one pole to the other");
    std::vector<size_t> order;
    // Walks from the north whichever way the source runs, keeping the source index in order and
    // the latitude in latitudes, entry for entry. A 2.5-degree grid from pole to pole keeps 37 of
    // its 73 rows; the tolerance saves an equator row stored slightly below 0.
    for (size_t k = 0; k < lat.size(); ++k) {
        const size_t j = northward ? lat.size() - 1 - k : k;
        if (lat[j] > -SAME_DEGREES) {
            order.push_back(j);
            latitudes.push_back(lat[j]);
        }
    }
    if (order.empty()) {
        missing.push_back("latitudes 0 to 90 N");
        return order;
    }
    // Judged on all source rows, including the southern ones that were not kept.
    regular = evenly_spaced(lat);
    // Reads the caller's vector, which therefore has to be empty on entry; at this point it holds
    // at least one row.
    const double top = latitudes.front(), bottom = latitudes.back();
    // A Gaussian grid's outer rows lie within a row's spacing of the pole and the equator.
    const double spacing_top = order.size() > 1 ? latitudes[0] - latitudes[1] : 0;
    const size_t n = latitudes.size();
    const double spacing_bottom = n > 1 ? latitudes[n - 2] - latitudes[n - 1] : 0;
    // Evenly spaced rows must include 90 and 0 themselves. Others need only come closer than one
    // spacing: rows at 88.5 and 86.6 leave 1.5 degrees to the pole, less than their 1.9 apart, so
    // no row is missing.
    const bool pole = regular ? 90 - top < SAME_DEGREES : 90 - top < spacing_top;
    const bool equator = regular ? bottom < SAME_DEGREES : bottom < spacing_bottom;
    // A single row is refused even when it lies on the equator; the caller divides by the row
    // count less one.
    if (!equator || n < 2)
        missing.push_back("latitudes 0 to " + number(bottom) + " N");
    if (!pole)
        missing.push_back("latitudes " + number(top) + " to 90 N");
    return order;
}

// The values at the rows and columns chosen, row after row.
std::vector<double> picked(const SourceField& field, const Rows& rows,
                           const std::vector<size_t>& row_order,
                           const std::vector<size_t>& column_order) {
    // The field must lie on the grid that rows was made from, as the indices are applied to its
    // values directly.
    std::vector<double> values;
    values.reserve(row_order.size() * column_order.size());
    for (const size_t j : row_order)
        for (const size_t i : column_order) values.push_back(field.values[rows.start[j] + i]);
    return values;
}

size_t missing_count(const std::vector<double>& values) {
    size_t n = 0;
    for (const double v : values) n += std::isnan(v) ? 1 : 0;
    return n;
}

// Fields sharing one grid object are settled by the pointer. Otherwise the kinds and all positions
// must be exactly equal, with no tolerance, because the height's row and column indices are reused
// for the wind.
bool same_grid(const SourceField& a, const SourceField& b) {
    return a.grid == b.grid || (a.grid->kind == b.grid->kind && a.grid->lat == b.grid->lat &&
                                a.grid->lon == b.grid->lon);
}

}  // namespace

NorthernHemisphere northern_hemisphere(const SourceAnalysis& analysis, const std::string& path) {
    const SourceGrid& grid = *analysis.height.grid;
    const Rows rows = rows_of(grid, path);
    std::vector<std::string> missing;
    const std::vector<size_t> columns = column_order(grid, rows, path, missing);
    NorthernHemisphere made;
    HemisphereAnalysis& h = made.analysis;
    bool regular = false;
    const std::vector<size_t> row_list =
        row_order(grid, rows, h.latitudes_deg, regular, missing, path);
    // Checked only after both columns and rows have been examined, so the message can join bands:
    // "longitudes 90 E to 0 and latitudes 0 to 20 N are missing".
    if (!missing.empty()) {
        std::string bands;
        for (size_t k = 0; k < missing.size(); ++k) bands += (k == 0 ? "" : " and ") + missing[k];
        not_covered(path, bands + " are missing");
    }
    // The companion's positions exactly: the longitudes of the circle, regular latitudes from
    // 90 N by their step.
    const size_t n = h.latitudes_deg.size();
    // Replaces the source's rounded latitudes: with 37 rows, k = 1 gives exactly 87.5. There are
    // at least two rows here, so the divisor is not 0. Unevenly spaced rows keep the source's
    // latitudes.
    if (regular)
        for (size_t k = 0; k < n; ++k) h.latitudes_deg[k] = 90.0 - 90.0 * double(k) / double(n - 1);
    for (size_t k = 0; k < columns.size(); ++k)
        h.longitudes_deg.push_back(360.0 * double(k) / double(columns.size()));

    h.height_m = picked(analysis.height, rows, row_list, columns);
    // A gap in the height is fatal, whereas a wind that cannot be used is only left out, with a
    // note.
    if (const size_t gaps = missing_count(h.height_m))
        throw IngestError(path + ": its 500 hPa height is missing at " + std::to_string(gaps) +
                          (gaps == 1 ? " point" : " points") + " of the Northern Hemisphere");
    if (analysis.u && analysis.v) {
        if (!same_grid(*analysis.u, analysis.height) || !same_grid(*analysis.v, analysis.height)) {
            made.notes.push_back(
                "the 500 hPa wind is on another grid than the height: the "
                "companion holds no wind");
        } else {
            std::vector<double> u = picked(*analysis.u, rows, row_list, columns);
            std::vector<double> v = picked(*analysis.v, rows, row_list, columns);
            // One gap in either component drops both, so u_ms and v_ms are filled together or stay
            // empty.
            if (missing_count(u) + missing_count(v) > 0) {
                made.notes.push_back(
                    "the 500 hPa wind is missing at points of the Northern "
                    "Hemisphere: the companion holds no wind");
            } else {
                h.u_ms = std::move(u);
                h.v_ms = std::move(v);
            }
        }
    }
    // Year 0 is the default of ValidTime and is taken to mean that no time was set.
    if (analysis.valid.year == 0)
        throw IngestError(path + ": gives no valid time for the hemispheric companion");
    if (analysis.valid.minute != 0)
        throw IngestError(path + ": is valid at " + analysis.valid.text() + " and " +
                          std::to_string(analysis.valid.minute) +
                          " minutes; the hemispheric companion's time is a whole hour");
    h.year = analysis.valid.year;
    h.month = analysis.valid.month;
    h.day = analysis.valid.day;
    h.hour = analysis.valid.hour;
    // Comes last because it is handed the whole analysis: positions, values and time must be in
    // place.
    if (const auto fault = hemisphere_fault(h))
        throw IngestError(path + ": in the Northern Hemisphere " + *fault);
    made.grid = hemisphere_grid_kind(h) + " grid of " + std::to_string(h.longitudes_deg.size()) +
                " x " + std::to_string(n) + " points";
    return made;
}
