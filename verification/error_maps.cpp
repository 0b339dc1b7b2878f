#include "verification/error_maps.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "forecast/front_ends/png_image.h"
#include "forecast/graphics/extremum_marks.h"
#include "forecast/maps/map_display.h"
#include "forecast/maps/map_panels.h"
#include "model_grid/grid_projection.h"
#include "verification/grid_placement.h"
#include "verification/verify_error.h"

namespace fs = std::filesystem;

namespace {

// Full-size maps on the 640 x 480 screen of 16 colours, the height contours drawn.
constexpr DisplaySettings ERROR_MAP_DISPLAY = {ScreenMode::mode_12, MapLayout::full_size, true,
                                               false};
constexpr int LEVEL_COUNT = 50;  // as the height-change maps: 50 levels, 0 the 25th
constexpr const char* COAST_FILE = "coast/gshhg_c_shore.txt";
constexpr int COAST_COLOUR = 3;  // cyan, quieter than the contours, as on KOVRA's pictures
// The frame in the full-size window (837 x 627 world units on 640 x 480 pixels): 48 units of
// room for the side labels at the left, 40 for the top labels, the text lines from row 28 on.
constexpr int FRAME_LEFT = 106;  // world units
constexpr int FRAME_TOP = 42;    // world units
constexpr int FIRST_TEXT_ROW = 28;
constexpr int TEXT_ROW_PIXELS = 16;

// The folder that holds name: the current one, else the installed data.
std::string data_folder_of(const char* name, const fs::path& installed) {
    // The error code form of is_regular_file makes a failed lookup count as "not here", so the
    // search goes on to the installed folder instead of ending in a filesystem exception.
    std::error_code error;
    FileTable here;
    if (fs::is_regular_file(resolve_file_name(here, name), error))
        return ".";
    if (!installed.empty()) {
        FileTable there;
        there.directory = installed.string();
        if (fs::is_regular_file(resolve_file_name(there, name), error))
            return installed.string();
    }
    throw VerifyError(std::string(name) +
                      ": not in the current folder and no installed one found (the maps need "
                      "it; --no-maps leaves them out)");
}

// The coastline file of the current folder, else of the installed data.
fs::path coast_file(const fs::path& installed) {
    std::error_code error;
    if (fs::is_regular_file(COAST_FILE, error))
        return COAST_FILE;
    if (!installed.empty() && fs::is_regular_file(installed / COAST_FILE, error))
        return installed / COAST_FILE;
    throw VerifyError(std::string(COAST_FILE) +
                      ": not in the current folder and no installed one found (the maps need "
                      "it; --no-maps leaves them out)");
}

// The contour interval that keeps the error within the 50 levels: 10 m as on the
// height-change maps, doubled as often as needed.
float contour_step(const GridField& error, int columns, int rows) {
    // std::fmax passes over a NaN when the other argument is a number, so undefined points do not
    // affect the interval.
    float largest = 0;
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) largest = std::fmax(largest, std::fabs(error(i, j)));
    }
    // The levels reach 24 steps below zero, and half a step more is let through. For a largest
    // error of 300 m, 10 m covers 245 m and is too small; 20 m covers 490 m and is kept. The upper
    // bound ends the doubling at 10240 m, even for an infinite error.
    float step = 10;
    while (largest > step * 24.5f && step < 10000) step *= 2;
    return step;
}

std::string one_decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(value));
    return text;
}

}  // namespace

// These are defaulted here and not in the header because VirtualPc and KovraRun are only declared
// there, and unique_ptr needs the complete types to delete them.
ErrorMapPainter::ErrorMapPainter() = default;
ErrorMapPainter::~ErrorMapPainter() = default;
ErrorMapPainter::ErrorMapPainter(ErrorMapPainter&&) noexcept = default;
ErrorMapPainter& ErrorMapPainter::operator=(ErrorMapPainter&&) noexcept = default;

MapGeometry error_map_geometry(const MapGeometry& kovra) {
    MapGeometry g = kovra;
    for (int c = 1; c <= g.grid_columns; ++c)
        g.grid_x[size_t(c)] = float(FRAME_LEFT + (c - 1) * ERROR_MAP_GRID_STEP);
    for (int r = 1; r <= g.grid_rows; ++r)
        g.grid_y[size_t(r)] = float(FRAME_TOP + (r - 1) * ERROR_MAP_GRID_STEP);
    g.frame_x1 = FRAME_LEFT;
    g.frame_y1 = FRAME_TOP;
    g.frame_x2 = FRAME_LEFT + (g.grid_columns - 1) * ERROR_MAP_GRID_STEP;
    g.frame_y2 = FRAME_TOP + (g.grid_rows - 1) * ERROR_MAP_GRID_STEP;
    return g;
}

ErrorMapPainter make_error_map_painter(const MapGeometry& geometry, const fs::path& installed,
                                       const AnalysisFile& analysis) {
    ErrorMapPainter painter;
    painter.pc = std::make_unique<VirtualPc>();
    VirtualPc& pc = *painter.pc;
    init_virtual_pc(pc);
    painter.display = ERROR_MAP_DISPLAY;
    painter.geometry = error_map_geometry(geometry);
    painter.placement =
        placement_of_grid(analysis.input.map_factor, geometry.grid_columns, geometry.grid_rows);
    try {
        set_video_mode(pc, static_cast<int>(painter.display.screen_mode));
        pc.files.directory = data_folder_of("letter.d", installed);
        load_letter_font(pc, painter.fonts);
        pc.files.directory = data_folder_of("num.d", installed);
        load_digit_font(pc, painter.fonts);
        close_all_files(pc.files);
    } catch (const ServiceError& e) {
        close_all_files(pc.files);
        throw VerifyError(e.what());
    }
    if (painter.placement) {
        const fs::path coast = coast_file(installed);
        try {
            painter.coast = read_coast_lines(coast.string());
        } catch (const std::runtime_error& e) {
            throw VerifyError(e.what());
        }
        painter.coastlines = true;
    }
    return painter;
}

void paint_error_map(ErrorMapPainter& painter, const GridField& forecast, const GridField& analysis,
                     const AnalysisFile& initial, const AnalysisFile& verifying,
                     const PairScores& scores, const fs::path& png) {
    const int lead_hours = scores.lead_hours;
    VirtualPc& pc = *painter.pc;
    const DisplaySettings& display = painter.display;
    const MapGeometry& g = painter.geometry;
    GridField error{};  // m
    for (int j = 1; j <= g.grid_rows; ++j) {
        for (int i = 1; i <= g.grid_columns; ++i) {
            error(i, j) = float(double(forecast(i, j)) - double(analysis(i, j)));  // m
        }
    }
    const float step = contour_step(error, g.grid_columns, g.grid_rows);

    reset_world_window(pc);
    clear_screen(pc);
    painter.contours.plotter = ContourState{};
    set_panel_window(pc, MapPanel::full_size, display.screen_mode);
    if (painter.coastlines)
        draw_coast_lines(pc, g, *painter.placement, painter.coast, COAST_COLOUR);
    draw_box(pc, float(g.frame_x1), float(g.frame_y1), float(g.frame_x2), float(g.frame_y2), 7);
    // Three lines of at most 78 characters, the last without a line end: the screen must not
    // scroll.
    set_colour(pc, 15);
    move_cursor(pc, FIRST_TEXT_ROW, 2);
    put_text(pc,
             std::to_string(lead_hours) + " Hour Forecast minus Analysis - from " + initial.name +
                 ", valid " + verifying.name + (painter.coastlines ? "" : " (no coastlines)"),
             false);
    move_cursor(pc, FIRST_TEXT_ROW + 1, 2);
    put_text(pc,
             "Error in m, contours every " + std::to_string(int(step)) +
                 " m: blue, forecast too high; red, too low",
             false);
    const MapScores& f = scores.forecast[INTERIOR];
    const MapScores& p = scores.persistence[INTERIOR];
    move_cursor(pc, FIRST_TEXT_ROW + 2, 2);
    put_text(pc,
             "Interior RMS error " + one_decimal(f.rms) + " m, persistence " + one_decimal(p.rms) +
                 " m; S1 " + one_decimal(f.s1) + ", persistence " + one_decimal(p.s1),
             false);

    mark_field_extrema(pc, painter.fonts, g, display, error);
    // The plotter colours by the sign of a level only below 100, so the error is contoured in
    // contour steps (every level a whole number of steps, all within +-25) and the labels are
    // written back in metres.
    GridField steps{};
    for (int j = 1; j <= g.grid_rows; ++j) {
        for (int i = 1; i <= g.grid_columns; ++i) steps(i, j) = error(i, j) / step;
    }
    std::vector<ContourSegmentRecord> segments;
    painter.contours.plotter.recorder = &segments;
    painter.contours.plotter.leave_labels_to_caller = true;
    painter.contours.line_colour = 15;
    painter.contours.style = ContourStyle::solid_labelled;
    set_contour_levels(painter.contours, -24, 1, LEVEL_COUNT);
    draw_field_contours(pc, painter.fonts, g, display, painter.contours, steps);
    painter.contours.plotter.recorder = nullptr;
    for (ContourSegmentRecord& s : segments) s.level *= step;
    painter.labels = place_contour_labels(pc, painter.fonts, g, segments,
                                          (FIRST_TEXT_ROW - 1) * TEXT_ROW_PIXELS);
    draw_placed_labels(pc, painter.fonts, painter.labels);
    reset_world_window(pc);

    std::error_code made;
    fs::create_directories(png.parent_path(), made);
    std::string failure;
    if (!write_indexed_png(png.string(), pc.screen, &failure))
        throw VerifyError(failure);
}
