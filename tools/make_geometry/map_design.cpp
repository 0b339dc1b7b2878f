#include "tools/make_geometry/map_design.h"

namespace map_design {

// Items 1-5 and 8-10 are not read by KOVRA; they record the projection for a human reader:
// spacing (km), true latitude, orientation (degrees east), the pole's grid column and row,
// then the earth radius (km) and the first column and row. The frame is given directly in
// world units (offsets 0, scale 1).
std::string barodata_text() {
    const std::string eol = "\r\n";
    std::string t;
    t += "254,60,-105,13,-8" + eol;
    t += std::to_string(GRID_COLUMNS) + "," + std::to_string(GRID_ROWS) + eol;
    t += "6371.2,1,1" + eol;
    t += "FRAME" + eol;
    t += std::to_string(FRAME_X1) + "," + std::to_string(FRAME_Y1) + "," +
         std::to_string(FRAME_X2) + "," + std::to_string(FRAME_Y2) + eol;
    t += "OFFSETS-SCALE" + eol;
    t += "0,0,1" + eol;
    for (int j = 1; j <= GRID_ROWS; ++j) {
        for (int i = 1; i <= GRID_COLUMNS; ++i) {
            if (i > 1)
                t += ",";
            t += std::to_string(static_cast<int>(column_world_x(i))) + "," +
                 std::to_string(static_cast<int>(row_world_y(j)));
        }
        t += eol;
    }
    return t;
}

}  // namespace map_design
