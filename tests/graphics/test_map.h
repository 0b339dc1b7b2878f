// The analytic test map shared by the reference pictures and the printout round trip: a
// closed low and a ridge in a west-east flow on the 25 x 20 grid, frame (120, 50)-(552, 392)
// world units, grid point (i, j) at (120 + 18 (i - 1), 50 + 18 (j - 1)), lettered with the
// test fonts of tests/graphics/fonts. Heights are drawn as the product display draws them
// (solid, labelled, levels 450 + 6 k), vorticity patterned (levels -2 + 2 k), then the
// vorticity marks.
#pragma once

#include <array>

#include "forecast/graphics/map_geometry.h"
#include "forecast/services/virtual_pc.h"
#include "model_grid/grid_field.h"

MapGeometry test_geometry();
GridField test_heights();    // decametres
GridField test_vorticity();  // 10^-5 per second

// Starts pc on the screen mode, sets the world window and draws the whole map.
void draw_test_map(VirtualPc& pc, int mode, float layout, const std::array<float, 4>& window);
