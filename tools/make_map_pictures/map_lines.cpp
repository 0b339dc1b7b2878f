/*
 * Turns coastline and border text into the polylines that the map pictures are drawn from. Reading
 * the shore also fills a list of levels that runs parallel to its polylines, and the lake filter
 * looks up both by the same index, so neither may be sorted or thinned alone. The filter joins
 * touching pieces, measures each joined group on the projection plane and then keeps or drops its
 * pieces. Borders skip the filter.
 */
#include "tools/make_map_pictures/map_lines.h"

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
    // Stores the level together with the polyline, or neither, which keeps the two lists equally
    // long. It must run before a new header overwrites the level, and once more at the end of the
    // file, where no header follows.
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
            // The searched text is six characters long, so the number is read from just after it:
            // "Level 2" gives 2.
            level = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 6);
            continue;
        }
        std::istringstream fields(line);
        double lon = 0, lat = 0;
        if (!(fields >> lon >> lat) || lat < -90 || lat > 90 || lon < -360 || lon > 360)
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": expected a longitude and a latitude in degrees");
        // The file gives longitude first, the struct holds latitude first: "-100.5 45.25" is
        // stored as {45.25, -100.5}.
        current.push_back({lat, lon});
    }
    finish();
    return lines;
}

std::vector<Polyline> drop_small_lakes(const std::vector<Polyline>& shore,
                                       const std::vector<int>& levels, double min_extent_km) {
    // Union of pieces that share an end point (the data repeats the point where it cuts).
    std::vector<size_t> parent(shore.size());
    std::iota(parent.begin(), parent.end(), size_t{0});
    // Finds the piece that stands for a whole group, shortening the chain of parents on the way so
    // that later searches are quick.
    auto root = [&](size_t k) {
        while (parent[k] != k) k = parent[k] = parent[parent[k]];
        return k;
    };
    std::map<std::pair<long, long>, size_t> piece_at;  // end point in 1e-4 degrees -> piece
    for (size_t k = 0; k < shore.size(); ++k) {
        // End points are compared as whole numbers: latitude 45.25, longitude -100.5 becomes
        // (452500, -1005000). The first piece at a point stays in the map and later ones join its
        // group. A closed ring meets its own start and joins itself, which changes nothing. Each
        // piece needs at least one point.
        for (const auto& p : {shore[k].front(), shore[k].back()}) {
            const std::pair<long, long> key{std::lround(p.lat_deg * 1e4),
                                            std::lround(p.lon_deg * 1e4)};
            const auto [it, added] = piece_at.emplace(key, k);
            if (!added)
                parent[root(k)] = root(it->second);
        }
    }
    // The limits start inside out, so the first point sets all four.
    struct Extent {
        double i1 = 1e9, i2 = -1e9, j1 = 1e9, j2 = -1e9;
    };
    // Groups are measured only after all joins are done, because a piece's root can still change
    // until then.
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
        // The longer side counts: a group spanning 0.3 by 0.5 grid steps is 0.5 steps across.
        const double across_km =
            std::max(e.i2 - e.i1, e.j2 - e.j1) * grid_projection::GRID_SPACING_KM;
        if (levels[k] < 2 || across_km >= min_extent_km)
            kept.push_back(shore[k]);
    }
    return kept;
}

MapLines read_map_lines(const std::string& folder) {
    // Must be empty when passed in, since levels are appended to it.
    std::vector<int> levels;
    const std::vector<Polyline> shore = read_polylines(folder + "/gshhg_c_shore.txt", &levels);
    return {drop_small_lakes(shore, levels, MIN_LAKE_EXTENT_KM),
            read_polylines(folder + "/gshhg_c_national.txt"),
            read_polylines(folder + "/gshhg_c_state.txt")};
}
