// Loading of everything a run draws with and the model's input: the graphics screen, the map
// picture, the map geometry file "BARODATA.D", the two stroke fonts, and the input file.
#pragma once

#include <span>
#include <string>

#include "forecast/driver/kovra_run.h"
#include "forecast/model/time_loop.h"

// Sets the graphics screen, loads the picture of the layout, reads "BARODATA.D", loads the
// fonts, opens the input file (record file of 100-byte records, left open for the run) and
// hands over to load_model_fields. A geometry file whose grid does not fit the model, or
// whose frame lies beyond any screen, is refused with a ServiceError naming the file.
void load_input_data(KovraRun& run, const ForecastDisplay& display);

// The whole map geometry of a geometry file such as "BARODATA.D", read and checked as
// load_input_data reads it (for programs that draw KOVRA's maps without a run of it).
MapGeometry read_map_geometry(FileTable& files, const std::string& name);

// The background picture file of a layout and screen mode ("map4.vga" for four panels,
// "map.CGA", "map.EGA", "map.vga" for full-size maps on screens 2, 9, 12), or nullptr.
const char* map_picture_name(const DisplaySettings& display);
