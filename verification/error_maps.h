// Maps of forecast error: the forecast-minus-analysis height field of one pair, contoured on the
// 640 x 480 screen of KOVRA's full-size maps in the style of its height-change maps (solid lines
// coloured by sign, labelled at the frame, extremum marks), written as a PNG.
//
// The map frame is VERIFY's own, larger than KOVRA's: the grid spaced ERROR_MAP_GRID_STEP world
// units both ways, with room for the labels beside it and three text lines below. The
// coastlines are drawn from the installed coastline file, projected with the placement of the
// analyses' grid as their map factor gives it, so every series gets its coasts. When the map
// factor gives no placement, the maps are drawn on the bare frame with a line that says so.
// The contour labels are placed by VERIFY (map_labels.h) so that none overlaps another.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "forecast/graphics/map_geometry.h"
#include "forecast/graphics/stroke_font.h"
#include "forecast/maps/coast_lines.h"
#include "forecast/maps/display_settings.h"
#include "forecast/maps/map_contours.h"
#include "verification/analysis_file.h"
#include "verification/map_labels.h"
#include "verification/verification.h"

struct VirtualPc;

constexpr int ERROR_MAP_GRID_STEP = 26;  // world units between grid points (KOVRA's: 18)

// The screen the maps are drawn on and what they are drawn with: the 640 x 480 screen of
// KOVRA's full-size maps, VERIFY's geometry, KOVRA's fonts, the coastlines and the contour
// settings of the maps, and the labels of the last map drawn.
struct ErrorMapPainter {
    std::unique_ptr<VirtualPc> pc;
    DisplaySettings display{};
    MapGeometry geometry{};
    StrokeFonts fonts{};
    MapContours contours{};
    std::optional<grid_projection::GridPlacement> placement;  // of the analyses' grid
    std::vector<Polyline> coast;
    bool coastlines = false;          // the placement is known and the coast drawn
    std::vector<PlacedLabel> labels;  // of the last map
    ErrorMapPainter();
    ~ErrorMapPainter();
    ErrorMapPainter(ErrorMapPainter&&) noexcept;
    ErrorMapPainter& operator=(ErrorMapPainter&&) noexcept;
};

// KOVRA's geometry (its grid size) on VERIFY's larger frame of the full-size window.
MapGeometry error_map_geometry(const MapGeometry& kovra);

// Loads the fonts and, when the map factor of analysis gives the grid's placement, the
// coastlines, from the current folder or else the installed data folder. Throws VerifyError
// naming a missing or unreadable file.
ErrorMapPainter make_error_map_painter(const MapGeometry& geometry,
                                       const std::filesystem::path& installed,
                                       const AnalysisFile& analysis);

// Draws and writes the map of forecast - analysis for one pair, with its interior scores
// (folders made as needed).
// Throws VerifyError naming the file when it cannot be written.
void paint_error_map(ErrorMapPainter& painter, const GridField& forecast, const GridField& analysis,
                     const AnalysisFile& initial, const AnalysisFile& verifying,
                     const PairScores& scores, const std::filesystem::path& png);
