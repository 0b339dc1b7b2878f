// Marks of strict local minima (N) and maxima (X) of a grid field, each with the field's
// whole-number value, drawn at the grid point's world position in the map's lettering.
#pragma once

#include "forecast/graphics/map_geometry.h"
#include "forecast/graphics/stroke_font.h"
#include "forecast/services/virtual_pc.h"
#include "model_grid/grid_field.h"

// Examines the interior points (columns 2..last_column - 1, rows 2..last_row - 1) against
// their eight neighbours. The letters take the current foreground colour, the values white.
// The positions come from geometry.grid_x and grid_y. Bounds beyond the grid arrays mark
// nothing.
void mark_extrema(VirtualPc& pc, const StrokeFonts& fonts, const MapGeometry& geometry,
                  const GridField& field, int last_column, int last_row, float map_layout,
                  float screen_mode);
