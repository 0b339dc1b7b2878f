/*
 * Reads shorelines from text, leaves out small lakes and draws the rest as straight segments.
 * Polylines travel with a parallel list of levels, and the lake filter relies on both having the
 * same order. Lakes are measured in grid coordinates taken without the caller's placement, so the
 * choice of lakes does not depend on the map; drawing applies the placement, cuts each segment to
 * the frame and draws what is left.
 */
#include "forecast/maps/coast_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <stdexcept>

std::vector<Polyline> read_polylines(const std::string& path, std::vector<int>* level_of_each) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot open the coastline file");
    std::vector<Polyline> lines;
    Polyline current;
    int level = 0;
    // Closes the polyline in hand. Its level is stored only when the polyline is, which keeps the
    // two lists in step, and a header must call this before it sets the new level.
    auto finish = [&] {
        if (current.size() >= 2) {
            lines.push_back(current);
            if (level_of_each)
                level_of_each->push_back(level);
        }
        current.clear();
    };
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line[0] == '>') {
            finish();
            const auto at = line.find("Level ");
            // The 6 skips the text "Level ", so a header with "Level 2" gives 2.
            level = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 6);
            continue;
        }
        std::istringstream fields(line);
        double lon = 0, lat = 0;
        if (!(fields >> lon >> lat) || lat < -90 || lat > 90 || lon < -360 || lon > 360)
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": expected a longitude and a latitude in degrees");
        current.push_back({lat, lon});
    }
    // No header follows the last polyline, so it is closed here.
    finish();
    return lines;
}

std::vector<Polyline> drop_small_lakes(const std::vector<Polyline>& shore,
                                       const std::vector<int>& levels, double min_extent_km) {
    // Union of pieces that share an end point (the data repeats the point where it cuts).
    std::vector<size_t> parent(shore.size());
    std::iota(parent.begin(), parent.end(), size_t{0});
    // Finds the piece that stands for k's group, pointing entries at their grandparents on the way
    // so that later searches are shorter.
    auto root = [&](size_t k) {
        while (parent[k] != k) k = parent[k] = parent[parent[k]];
        return k;
    };
    std::map<std::pair<long, long>, size_t> piece_at;  // end point in 1e-4 degrees -> piece
    for (size_t k = 0; k < shore.size(); ++k) {
        for (const auto& p : {shore[k].front(), shore[k].back()}) {
            // Rounding to whole numbers makes nearly equal ends match: 45.12341 and 45.12344 both
            // give 451234.
            const std::pair<long, long> key{std::lround(p.lat_deg * 1e4),
                                            std::lround(p.lon_deg * 1e4)};
            const auto [it, added] = piece_at.emplace(key, k);
            // The map keeps the first piece seen at an end point and later ones join its group. A
            // closed ring meets its own first end here, which changes nothing.
            if (!added)
                parent[root(k)] = root(it->second);
        }
    }
    struct Extent {
        // The limits start reversed so that the first point sets all four.
        double i1 = 1e9, i2 = -1e9, j1 = 1e9, j2 = -1e9;
    };
    std::map<size_t, Extent> extents;
    for (size_t k = 0; k < shore.size(); ++k) {
        Extent& e = extents[root(k)];
        for (const auto& p : shore[k]) {
            const auto g = grid_projection::latlon_to_grid(p);
            e.i1 = std::min(e.i1, g.i), e.i2 = std::max(e.i2, g.i);
            e.j1 = std::min(e.j1, g.j), e.j2 = std::max(e.j2, g.j);
        }
    }
    std::vector<Polyline> kept;
    for (size_t k = 0; k < shore.size(); ++k) {
        const Extent& e = extents[root(k)];
        // The larger span along the two grid axes is used, so a lake lying diagonally counts as
        // shorter than it is.
        const double across_km =
            std::max(e.i2 - e.i1, e.j2 - e.j1) * grid_projection::GRID_SPACING_KM;
        // The extent is that of the whole group but the level is the piece's own; levels 0 and 1
        // are kept at any size.
        if (levels[k] < 2 || across_km >= min_extent_km)
            kept.push_back(shore[k]);
    }
    return kept;
}

std::vector<Polyline> read_coast_lines(const std::string& path) {
    std::vector<int> levels;
    const std::vector<Polyline> shore = read_polylines(path, &levels);
    return drop_small_lakes(shore, levels, MIN_LAKE_EXTENT_KM);
}

WorldPlace world_place(const MapGeometry& g, const grid_projection::GridPlacement& placement,
                       grid_projection::LatLon place) {
    const grid_projection::GridPoint p = grid_projection::latlon_to_grid(place, placement);
    const double x1 = g.grid_x[1], x2 = g.grid_x[size_t(g.grid_columns)];
    const double y1 = g.grid_y[1], y2 = g.grid_y[size_t(g.grid_rows)];
    // Grid coordinates start at 1, so i = 1 gives x1 and i = grid_columns gives x2. Places off the
    // grid are extrapolated, which is why drawing clips afterwards. Both counts must be above 1.
    return {x1 + (p.i - 1) * (x2 - x1) / (g.grid_columns - 1),
            y1 + (p.j - 1) * (y2 - y1) / (g.grid_rows - 1)};
}

bool clip_to_rectangle(double x1, double y1, double x2, double y2, WorldPlace& a, WorldPlace& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    // Side k keeps the points a + t (b - a) for which t * p[k] <= q[k].
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - x1, x2 - a.x, a.y - y1, y2 - a.y};
    for (int k = 0; k < 4; ++k) {
        // The segment runs parallel to this side, so it lies wholly within or wholly beyond it,
        // and there is no crossing to divide for.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        // A negative p[k] means the segment enters across this side, a positive one that it
        // leaves. For x from -1 to 3 and a rectangle from 0 to 2, t0 becomes 0.25 and t1 0.75,
        // which gives x = 0 and x = 2.
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both new ends are measured from the old a, so it is kept before a is overwritten.
    const WorldPlace start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

void draw_coast_lines(VirtualPc& pc, const MapGeometry& g,
                      const grid_projection::GridPlacement& placement,
                      const std::vector<Polyline>& lines, int colour) {
    for (const Polyline& line : lines) {
        for (size_t k = 1; k < line.size(); ++k) {
            // Clipping moves the ends in place, so each segment starts again from its true
            // vertices.
            WorldPlace a = world_place(g, placement, line[k - 1]);
            WorldPlace b = world_place(g, placement, line[k]);
            if (clip_to_rectangle(g.frame_x1, g.frame_y1, g.frame_x2, g.frame_y2, a, b))
                draw_line(pc, float(a.x), float(a.y), float(b.x), float(b.y), colour, SOLID_LINE);
        }
    }
}
