/*
 * Gathers the shore, national and state polylines of one folder into a MapLines, filtering only
 * the shore set by lake size.
 */
#include "tools/make_map_pictures/map_lines.h"

MapLines read_map_lines(const std::string& folder) {
    std::vector<int> levels;
    // Also fills levels, which drop_small_lakes needs next.
    const std::vector<Polyline> shore = read_polylines(folder + "/gshhg_c_shore.txt", &levels);
    return {drop_small_lakes(shore, levels, MIN_LAKE_EXTENT_KM),
            read_polylines(folder + "/gshhg_c_national.txt"),
            read_polylines(folder + "/gshhg_c_state.txt")};
}
