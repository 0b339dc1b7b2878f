// The program-wide state of one KOVRA run: a handful of plain records, one instance each,
// created at start-up and passed by reference to every stage of the driver.
//
// RunSettings, ModelGrid and MapGeometry are the model's and the plots' records; DriverState
// holds what the driver itself keeps between stages: the hand-over file's contents, the chosen
// input file and the date texts cut from its name, the last map key, the contour settings the
// plots are handed, and the two map picture buffers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "forecast/driver/display_settings.h"
#include "forecast/driver/field_export.h"
#include "forecast/driver/input_file_name.h"
#include "forecast/graphics/contour_plotter.h"
#include "forecast/graphics/map_geometry.h"
#include "forecast/graphics/printer_dump.h"
#include "forecast/graphics/stroke_font.h"
#include "forecast/model/forecast_scheme.h"
#include "forecast/model/grid.h"
#include "forecast/model/run_settings.h"
#include "forecast/services/virtual_pc.h"

constexpr size_t PANEL_MAP_IMAGE_BYTES = 21844;  // four-panel background picture
constexpr size_t FULL_MAP_IMAGE_BYTES = 64876;   // full-size background picture
constexpr int CONTOUR_LEVEL_ENTRIES = 51;        // contour_levels 0..50

struct DriverState {
    // The hand-over file, read as "file2" and rewritten as "FILE2" (kept open for the run).
    std::string last_input_file;
    float auto_start = 0;  // exactly 1: use last_input_file without asking

    // The input file of the run and the analysis date cut from its name.
    std::string input_file_name;
    float input_month = 0;
    std::string input_day_text;
    std::string input_time_text;
    MonthNames month_names{};
    int input_file = 0;  // file number of the open record file

    // Contour settings handed to the plotter; line_colour is in and out.
    float line_colour = 0;
    ContourStyle contour_style = ContourStyle::solid_labelled;
    int level_count = 0;
    std::array<float, CONTOUR_LEVEL_ENTRIES> contour_levels{};

    std::vector<uint8_t> panel_map_image = std::vector<uint8_t>(PANEL_MAP_IMAGE_BYTES);
    std::vector<uint8_t> full_map_image = std::vector<uint8_t>(FULL_MAP_IMAGE_BYTES);
};

struct KovraRun {
    VirtualPc& pc;
    RunSettings settings{};
    DisplaySettings display{};  // the display settings, from settings once they are checked
    ForecastScheme scheme{};
    ModelGrid grid{};
    MapGeometry geometry{};
    StrokeFonts fonts{};
    ContourState contours{};
    PrinterDump printer{};
    DriverState driver{};
    RunExport run_export{};
};
