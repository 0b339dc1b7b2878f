#include "verification/error_maps.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "forecast/front_ends/png_image.h"
#include "forecast/graphics/extremum_marks.h"
#include "forecast/maps/map_display.h"
#include "forecast/maps/map_panels.h"
#include "model_grid/grid_projection.h"
#include "verification/verify_error.h"

namespace fs = std::filesystem;

namespace {

// Full-size maps on the 640 x 480 screen of 16 colours, the height contours drawn.
constexpr DisplaySettings ERROR_MAP_DISPLAY = {ScreenMode::mode_12, MapLayout::full_size, true,
                                               false};
constexpr int LEVEL_COUNT = 50;  // as the height-change maps: 50 levels, 0 the 25th
// Map factors written from the projection in single precision agree to about 1e-7; a grid
// moved by one point differs by a percent or more.
constexpr double PICTURE_GRID_TOLERANCE = 1e-4;

// The folder that holds name: the current one, else the installed data.
std::string data_folder_of(const char* name, const fs::path& installed) {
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

// The contour interval that keeps the error within the 50 levels: 10 m as on the
// height-change maps, doubled as often as needed.
float contour_step(const GridField& error, int columns, int rows) {
    float largest = 0;
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) largest = std::fmax(largest, std::fabs(error(i, j)));
    }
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

ErrorMapPainter::ErrorMapPainter() = default;
ErrorMapPainter::~ErrorMapPainter() = default;
ErrorMapPainter::ErrorMapPainter(ErrorMapPainter&&) noexcept = default;
ErrorMapPainter& ErrorMapPainter::operator=(ErrorMapPainter&&) noexcept = default;

bool grid_matches_map_pictures(const GridField& map_factor, int columns, int rows) {
    for (int j = 1; j <= rows; ++j) {
        for (int i = 1; i <= columns; ++i) {
            const grid_projection::LatLon place =
                grid_projection::grid_to_latlon({double(i), double(j)});
            const double expected = grid_projection::map_factor(place.lat_deg);
            if (!(std::fabs(double(map_factor(i, j)) - expected) <=
                  PICTURE_GRID_TOLERANCE * expected)) {
                return false;
            }
        }
    }
    return true;
}

ErrorMapPainter make_error_map_painter(const MapGeometry& geometry, const fs::path& installed,
                                       const AnalysisFile& analysis) {
    ErrorMapPainter painter;
    painter.pc = std::make_unique<VirtualPc>();
    VirtualPc& pc = *painter.pc;
    init_virtual_pc(pc);
    painter.display = ERROR_MAP_DISPLAY;
    painter.geometry = geometry;
    painter.coastlines = grid_matches_map_pictures(analysis.input.map_factor, geometry.grid_columns,
                                                   geometry.grid_rows);
    try {
        set_video_mode(pc, static_cast<int>(painter.display.screen_mode));
        pc.files.directory = data_folder_of("letter.d", installed);
        load_letter_font(pc, painter.fonts);
        pc.files.directory = data_folder_of("num.d", installed);
        load_digit_font(pc, painter.fonts);
        if (painter.coastlines) {
            const char* picture = map_picture_name(painter.display);
            pc.files.directory = data_folder_of(picture, installed);
            load_image(pc, picture, layout_picture(painter.pictures, painter.display));
        }
        close_all_files(pc.files);
    } catch (const ServiceError& e) {
        close_all_files(pc.files);
        throw VerifyError(e.what());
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
    if (painter.coastlines) {
        place_map_background(pc, g, painter.pictures, MapPanel::full_size, display.screen_mode);
    } else {
        set_panel_window(pc, MapPanel::full_size, display.screen_mode);
        draw_box(pc, float(g.frame_x1), float(g.frame_y1), float(g.frame_x2), float(g.frame_y2), 7);
    }
    set_colour(pc, 15);
    move_cursor(pc, 24, 9);
    put_text(pc,
             std::to_string(lead_hours) + " Hour Forecast minus Analysis - from " + initial.name +
                 ", valid " + verifying.name,
             true);
    move_cursor(pc, 25, 9);
    put_text(pc,
             "Height error (m), contours every " + std::to_string(int(step)) +
                 " m; below zero: forecast too low",
             true);
    const MapScores& f = scores.forecast[INTERIOR];
    const MapScores& p = scores.persistence[INTERIOR];
    move_cursor(pc, 26, 9);
    put_text(pc,
             "Interior: RMS error " + one_decimal(f.rms) + " m (persistence " + one_decimal(p.rms) +
                 " m), S1 " + one_decimal(f.s1) + " (" + one_decimal(p.s1) + ")",
             true);
    if (!painter.coastlines) {
        move_cursor(pc, 28, 9);
        put_text(pc, "No coastlines: this grid lies elsewhere than the map pictures", true);
    }

    mark_field_extrema(pc, painter.fonts, g, display, error);
    painter.contours.line_colour = 15;
    painter.contours.style = ContourStyle::solid_labelled;
    set_contour_levels(painter.contours, -24 * step, step, LEVEL_COUNT);
    draw_field_contours(pc, painter.fonts, g, display, painter.contours, error);
    reset_world_window(pc);

    std::error_code made;
    fs::create_directories(png.parent_path(), made);
    std::string failure;
    if (!write_indexed_png(png.string(), pc.screen, &failure))
        throw VerifyError(failure);
}
