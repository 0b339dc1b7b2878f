// Every map is drawn in world units of its panel's window with y growing downward. The four
// quadrant windows differ only by shifts of 700 in x and 515 in y, so one geometry lands at
// about half size in any quadrant. A picture is put with the world window reset, at the pixel
// of the frame's top-left corner, so it lines up with the contours whatever the window.
#include "forecast/maps/map_panels.h"

#include <cmath>

namespace {

struct ForecastTitle {
    int hour;
    MapPanel panel;
    int row, column;
    const char* four_panel;
    const char* full_size_long;   // the 640 x 480 screen's form
    const char* full_size_short;  // the smaller screens' form
};

const ForecastTitle FORECAST_TITLES[] = {
    {12, MapPanel::top_right, 14, 45, "12 HR Heights and Vorticity",
     " 12 Hour Forecast  (Heights and Vorticity) ", " 12 Hour Forecast (H,V) "},
    {24, MapPanel::bottom_left, 28, 4, " 24 HR Heights and Vorticity",
     " 24 Hour Forecast (Heights and Vorticity) ", " 24 Hour Forecast (H,V) "},
    {36, MapPanel::bottom_right, 28, 45, " 36 HOUR Heights and Vorticity",
     " 36 Hour Forecast (Heights and Vorticity) ", " 36 Hour Forecast (H,V) "},
};

const std::vector<uint8_t>& panel_picture(const MapPictures& pictures, MapPanel panel) {
    return panel == MapPanel::full_size ? pictures.full_map_image : pictures.panel_map_image;
}

}  // namespace

WorldRectangle panel_window(MapPanel panel, ScreenMode screen_mode) {
    switch (panel) {
        case MapPanel::top_left:
            return {-30, 0, 1400, 1100};
        case MapPanel::top_right:
            return {-730, 0, 700, 1100};
        case MapPanel::bottom_left:
            return {-30, -515, 1400, 585};
        case MapPanel::bottom_right:
            return {-730, -515, 700, 585};
        case MapPanel::full_size:
            break;
    }
    return screen_table(screen_mode).full_size_window;
}

void set_panel_window(VirtualPc& pc, MapPanel panel, ScreenMode screen_mode) {
    const WorldRectangle w = panel_window(panel, screen_mode);
    set_world_window(pc, w.x1, w.y1, w.x2, w.y2);
}

void place_map_background(VirtualPc& pc, const MapGeometry& geometry, const MapPictures& pictures,
                          MapPanel panel, ScreenMode screen_mode) {
    set_panel_window(pc, panel, screen_mode);
    const float px = world_to_device_x(pc, static_cast<float>(geometry.frame_x1));
    const float py = world_to_device_y(pc, static_cast<float>(geometry.frame_y1));
    reset_world_window(pc);
    put_image(pc, px, py, panel_picture(pictures, panel));
    set_panel_window(pc, panel, screen_mode);
}

// The 36-hour map goes where the time loop has been writing its hour: the frame of that
// quadrant is cleared before the picture goes down again.
void redraw_last_quadrant(VirtualPc& pc, const MapGeometry& g, const MapPictures& pictures,
                          ScreenMode screen_mode) {
    set_panel_window(pc, MapPanel::bottom_right, screen_mode);
    const float px1 = world_to_device_x(pc, static_cast<float>(g.frame_x1));
    const float py1 = world_to_device_y(pc, static_cast<float>(g.frame_y1));
    const float px2 = world_to_device_x(pc, static_cast<float>(g.frame_x2));
    const float py2 = world_to_device_y(pc, static_cast<float>(g.frame_y2));
    reset_world_window(pc);
    set_viewport(pc, static_cast<int>(std::nearbyint(px1)), static_cast<int>(std::nearbyint(py1)),
                 static_cast<int>(std::nearbyint(px2)), static_cast<int>(std::nearbyint(py2)));
    clear_screen(pc);
    reset_viewport(pc);
    put_image(pc, px1, py1, pictures.panel_map_image);
    set_panel_window(pc, MapPanel::bottom_right, screen_mode);
}

void show_forecast_frame(VirtualPc& pc, const MapGeometry& geometry, const MapPictures& pictures,
                         const DisplaySettings& display, int hour, const std::string& note) {
    const ForecastTitle* title = nullptr;
    for (const ForecastTitle& t : FORECAST_TITLES) {
        if (t.hour == hour) {
            title = &t;
        }
    }
    if (title == nullptr) {
        return;
    }
    if (display.map_layout == MapLayout::four_panels) {
        if (hour == 36) {
            redraw_last_quadrant(pc, geometry, pictures, display.screen_mode);
        } else {
            place_map_background(pc, geometry, pictures, title->panel, display.screen_mode);
        }
        move_cursor(pc, title->row, title->column);
        put_text(pc, title->four_panel, true);
        return;
    }
    const ScreenTable& screen = screen_table(display.screen_mode);
    clear_screen(pc);
    place_map_background(pc, geometry, pictures, MapPanel::full_size, display.screen_mode);
    move_cursor(pc, screen.title.row, screen.title.column);
    put_text(pc, screen.long_titles ? title->full_size_long : title->full_size_short, true);
    // No new line: the place may be the last row but one, under which nothing may scroll.
    if (!note.empty() && screen.forecast_note) {
        move_cursor(pc, screen.forecast_note->row, screen.forecast_note->column);
        put_text(pc, note, false);
    }
}
