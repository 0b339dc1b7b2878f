/*
 * Fills the level table, computing each level from the first so that rounding does not add up.
 */
#include "forecast/maps/map_contours.h"

void set_contour_levels(MapContours& contours, float first, float step, int count) {
    contours.level_count = count;
    for (int k = 0; k < count && k < CONTOUR_LEVEL_ENTRIES; ++k) {
        contours.levels[k] = static_cast<float>(first + static_cast<double>(k) * step);
    }
}
