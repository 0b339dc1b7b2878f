// The program-wide state of one KOVRA run: a handful of plain records, one instance each,
// created at start-up and passed by reference to every stage of the driver.
//
// RunSettings, ModelGrid and MapGeometry are the model's and the plots' records; the contour
// settings and the two map picture buffers are the maps' (forecast/maps/); DriverState holds
// what the driver itself keeps between stages: the hand-over file's contents, the chosen input
// file and the date texts cut from its name.
#pragma once

#include <string>

#include "forecast/driver/field_export.h"
#include "forecast/driver/input_file_name.h"
#include "forecast/graphics/map_geometry.h"
#include "forecast/graphics/printer_dump.h"
#include "forecast/graphics/stroke_font.h"
#include "forecast/hemisphere/hemisphere_forecast.h"
#include "forecast/maps/display_settings.h"
#include "forecast/maps/map_contours.h"
#include "forecast/maps/map_pictures.h"
#include "forecast/model/forecast_scheme.h"
#include "forecast/model/grid.h"
#include "forecast/model/run_settings.h"
#include "forecast/scheme_options/domain_option.h"
#include "forecast/services/virtual_pc.h"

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
};

struct KovraRun {
    VirtualPc& pc;
    RunSettings settings{};
    DisplaySettings display{};  // the display settings, from settings once they are checked
    ForecastScheme scheme{};
    ForecastDomain domain = ForecastDomain::regional;
    HemisphereSettings hemisphere{};  // the hemispheric model's, with --domain hemisphere
    ModelGrid grid{};
    MapGeometry geometry{};
    StrokeFonts fonts{};
    MapContours contours{};
    MapPictures pictures{};
    PrinterDump printer{};
    DriverState driver{};
    RunExport run_export{};
};
