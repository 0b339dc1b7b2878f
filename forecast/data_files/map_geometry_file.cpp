// The geometry file is read with the item reader in the order its items come, and the grid
// size it gives is checked against the model's arrays before a single coordinate pair is read,
// so no table is written past its end whatever the file holds. The frame corners are formed in
// single precision and cut toward zero to whole numbers; a corner beyond the 16-bit range of
// screen positions is refused rather than handed to the plots.
#include "forecast/data_files/map_geometry_file.h"

#include <cmath>

#include "forecast/model/grid.h"
#include "forecast/model/number_text.h"

namespace {

constexpr float FRAME_LIMIT = 32767.0f;  // world units: the plots keep positions in 16 bits

int checked_grid_count(float value, const char* what, float columns, float rows) {
    if (value != std::floor(value) || std::fabs(value) > 1000.0f) {
        throw ServiceError(std::string(MAP_GEOMETRY_FILE) + ": grid size " + number_text(columns) +
                           " x " + number_text(rows) + ": the number of " + what +
                           " is not a whole number the model grid can hold");
    }
    return static_cast<int>(value);
}

int frame_value(float sum_times_scale, const char* name) {
    if (!(std::fabs(sum_times_scale) <= FRAME_LIMIT)) {
        throw ServiceError(std::string(MAP_GEOMETRY_FILE) + ": the map frame's " + name + " is " +
                           number_text(sum_times_scale) + " world units, beyond the " +
                           number_text(FRAME_LIMIT) + " a screen position can hold");
    }
    return static_cast<int>(std::trunc(sum_times_scale));
}

}  // namespace

MapFrameEdges read_geometry_header(FileTable& files, int file, MapGeometry& g) {
    for (int item = 1; item <= 5; ++item) {
        read_item_number(files, file);
    }
    const float columns = read_item_number(files, file);
    const float rows = read_item_number(files, file);
    g.grid_columns = checked_grid_count(columns, "columns", columns, rows);
    g.grid_rows = checked_grid_count(rows, "rows", columns, rows);
    if (const auto refusal = check_grid_size(g.grid_columns, g.grid_rows)) {
        throw ServiceError(std::string(MAP_GEOMETRY_FILE) + ": " + *refusal);
    }
    for (int item = 8; item <= 10; ++item) {
        read_item_number(files, file);
    }
    read_item_text(files, file);  // caption
    g.map_left = read_item_number(files, file);
    g.map_top = read_item_number(files, file);
    g.map_right = read_item_number(files, file);
    g.map_bottom = read_item_number(files, file);
    read_item_text(files, file);  // caption
    g.map_offset_x = read_item_number(files, file);
    g.map_offset_y = read_item_number(files, file);
    g.map_scale = read_item_number(files, file);
    // Each sum and product rounded to single precision, as the values are held.
    const auto corner = [&](float edge, float offset) {
        const float sum = edge + offset;
        return static_cast<float>(static_cast<double>(sum) * g.map_scale);
    };
    return {corner(g.map_left, g.map_offset_x), corner(g.map_top, g.map_offset_y),
            corner(g.map_right, g.map_offset_x), corner(g.map_bottom, g.map_offset_y)};
}

void read_grid_positions(FileTable& files, int file, MapGeometry& g) {
    int x_count = 0;
    int y_count = 0;
    for (int r = 1; r <= g.grid_rows; ++r) {
        for (int c = 1; c <= g.grid_columns; ++c) {
            const float x = read_item_number(files, file);
            const float y = read_item_number(files, file);
            if (r == 1) {
                g.grid_x[++x_count] = x;
            }
            if (c == 1) {
                g.grid_y[++y_count] = y;
            }
        }
    }
}

void set_map_frame(MapGeometry& g, const MapFrameEdges& frame) {
    g.frame_x1 = frame_value(frame[0], "left edge");
    g.frame_y1 = frame_value(frame[1], "top edge");
    g.frame_x2 = frame_value(frame[2], "right edge");
    g.frame_y2 = frame_value(frame[3], "bottom edge");
}

MapGeometry read_map_geometry(FileTable& files, const std::string& name) {
    MapGeometry g;
    const int file = open_text_input(files, name);
    try {
        const MapFrameEdges frame = read_geometry_header(files, file, g);
        read_grid_positions(files, file, g);
        set_map_frame(g, frame);
    } catch (...) {
        close_file(files, file);
        throw;
    }
    close_file(files, file);
    return g;
}
