// The map geometry file "BARODATA.D": the grid size, the map frame and the world position of
// every grid point. KOVRA reads it in two parts around the loading of its fonts; VERIFY reads
// it whole (read_map_geometry). A geometry whose grid does not fit the model, or whose frame
// lies beyond any screen, is refused with a ServiceError naming the file.
#pragma once

#include <array>
#include <string>

#include "forecast/graphics/map_geometry.h"
#include "forecast/services/files.h"

constexpr const char* MAP_GEOMETRY_FILE = "BARODATA.D";  // the name every refusal gives

// The frame's left, top, right and bottom edges in world units, before the whole-number cut.
using MapFrameEdges = std::array<float, 4>;

// Items 1 to 19 of the open geometry file: the grid size, checked against the model grid
// (check_grid_size) before anything more is read, the frame's edges, offsets and scale.
MapFrameEdges read_geometry_header(FileTable& files, int file, MapGeometry& geometry);

// The coordinate pairs that follow, row by row: the x values of row 1 and the y values of
// column 1 kept.
void read_grid_positions(FileTable& files, int file, MapGeometry& geometry);

// The frame of the edges, cut toward zero to whole numbers; an edge beyond the 16-bit range of
// screen positions is refused.
void set_map_frame(MapGeometry& geometry, const MapFrameEdges& edges);

// The whole map geometry of a geometry file such as "BARODATA.D", read and checked as a KOVRA
// run reads it (for programs that draw KOVRA's maps without a run of it).
MapGeometry read_map_geometry(FileTable& files, const std::string& name);
