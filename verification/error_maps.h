// Maps of forecast error: the forecast-minus-analysis height field of one pair, contoured on
// KOVRA's full-size map of the 640 x 480 screen in the style of its height-change maps (solid
// lines coloured by sign, labelled at the frame, extremum marks), written as a PNG.
//
// The map pictures are drawn for the usual placement of the grid. When the analyses' map
// factor says their grid lies elsewhere, the maps are drawn on the bare frame with a line that
// says so, rather than over coastlines that would be wrong.
#pragma once

#include <filesystem>
#include <memory>

#include "forecast/graphics/map_geometry.h"
#include "forecast/graphics/stroke_font.h"
#include "forecast/maps/display_settings.h"
#include "forecast/maps/map_contours.h"
#include "forecast/maps/map_pictures.h"
#include "verification/analysis_file.h"
#include "verification/verification.h"

struct VirtualPc;

// The screen the maps are drawn on and what they are drawn with: KOVRA's full-size map of the
// 640 x 480 screen, its geometry, fonts and picture, and the contour settings of the maps.
struct ErrorMapPainter {
    std::unique_ptr<VirtualPc> pc;
    DisplaySettings display{};
    MapGeometry geometry{};
    StrokeFonts fonts{};
    MapContours contours{};
    MapPictures pictures{};
    bool coastlines = false;  // the grid is the one the map pictures are drawn for
    ErrorMapPainter();
    ~ErrorMapPainter();
    ErrorMapPainter(ErrorMapPainter&&) noexcept;
    ErrorMapPainter& operator=(ErrorMapPainter&&) noexcept;
};

// True when map_factor (of an input file) is that of the grid placement the map pictures are
// drawn for, at every point of the columns x rows grid.
bool grid_matches_map_pictures(const GridField& map_factor, int columns, int rows);

// Loads the fonts and, when the grid of analysis matches, the full-size map picture, from the
// current folder or else the installed data folder. Throws VerifyError naming a missing file.
ErrorMapPainter make_error_map_painter(const MapGeometry& geometry,
                                       const std::filesystem::path& installed,
                                       const AnalysisFile& analysis);

// Draws and writes the map of forecast - analysis for one pair, with its interior scores
// (folders made as needed).
// Throws VerifyError naming the file when it cannot be written.
void paint_error_map(ErrorMapPainter& painter, const GridField& forecast, const GridField& analysis,
                     const AnalysisFile& initial, const AnalysisFile& verifying,
                     const PairScores& scores, const std::filesystem::path& png);
