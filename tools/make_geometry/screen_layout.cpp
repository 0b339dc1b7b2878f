#include "tools/make_geometry/screen_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "forecast/graphics/stroke_font.h"
#include "forecast/maps/map_panels.h"
#include "forecast/maps/screen_table.h"
#include "tools/make_geometry/map_design.h"

namespace screen_layout {

using namespace map_design;

double world_to_pixel_x(const WorldWindow& w, int width, double x) {
    return (x - w.x1) * (width - 1) / (w.x2 - w.x1);
}
double world_to_pixel_y(const WorldWindow& w, int height, double y) {
    return (y - w.y1) * (height - 1) / (w.y2 - w.y1);
}

namespace {

// How number labels are drawn on a screen: cell steps and the distance between digits.
struct LabelStyle {
    double sx, sy;   // world units per glyph cell
    double advance;  // world units from one digit to the next
};

constexpr int LABEL_DIGITS = 3;  // heights 450..744 dam, height changes -240..250 m

struct WorldBox {
    double x1, y1, x2, y2;
};

PixelBox to_pixels(const WorldWindow& w, int width, int height, WorldBox b) {
    return {static_cast<int>(std::nearbyint(world_to_pixel_x(w, width, b.x1))),
            static_cast<int>(std::nearbyint(world_to_pixel_y(w, height, b.y1))),
            static_cast<int>(std::nearbyint(world_to_pixel_x(w, width, b.x2))),
            static_cast<int>(std::nearbyint(world_to_pixel_y(w, height, b.y2)))};
}

// The world box of a label whose pen is anywhere in [px1, px2] x [py1, py2]: the minus stroke
// from the pen x, the digits from pen x + 7, rows from pen y + 10.
WorldBox label_box(const LabelStyle& s, double px1, double py1, double px2, double py2) {
    const double width = 7 + (LABEL_DIGITS - 1) * s.advance + 7 * s.sx;
    return {px1, py1 + 10 + s.sy, px2 + width, py2 + 10 + 7 * s.sy};
}

// The map of one panel: its frame, the four label strips and the extremum marks (a letter
// just right of and below an interior grid point, the value after it).
void add_map(Screen& screen, const std::string& prefix, const WorldWindow& w, const LabelStyle& s) {
    auto box = [&](WorldBox b) { return to_pixels(w, screen.width, screen.height, b); };
    const std::string frame = prefix + "map frame";
    const std::string right = prefix + "right labels";
    const std::string marks = prefix + "extremum marks";
    const std::string left = prefix + "left labels";
    const std::string top = prefix + "top labels";
    const std::string bottom = prefix + "bottom labels";
    // Labels of different edges can only meet at the frame's corners, where the program puts
    // them by its own rules. On a four-panel map a left label's last cell column lies half a
    // unit left of the frame line, so it touches the line whatever the frame.
    const bool panel_size = s.sx > 1;
    screen.elements.push_back({frame, box({FRAME_X1, FRAME_Y1, FRAME_X2, FRAME_Y2}), {marks}});
    std::vector<std::string> left_may{top, bottom, right};
    if (panel_size)
        left_may.push_back(frame);
    screen.elements.push_back(
        {left, box(label_box(s, FRAME_X1 - 48, FRAME_Y1 - 12, FRAME_X1 - 48, FRAME_Y2 - 12)),
         left_may});
    screen.elements.push_back(
        {right,
         box(label_box(s, FRAME_X2 + 5, FRAME_Y1 - 12, FRAME_X2 + 5, FRAME_Y2 - 12)),
         {marks, top, bottom}});
    screen.elements.push_back(
        {top,
         box(label_box(s, FRAME_X1 - 10, FRAME_Y1 - 40, FRAME_X2 - 10, FRAME_Y1 - 40)),
         {bottom}});
    screen.elements.push_back(
        {bottom, box(label_box(s, FRAME_X1 - 10, FRAME_Y2 - 1, FRAME_X2 - 10, FRAME_Y2 - 1)), {}});
    const double letter_width = 7 * s.sx;
    const double first_x = FRAME_X1 + GRID_STEP, last_x = FRAME_X2 - GRID_STEP;
    const double first_y = FRAME_Y1 + GRID_STEP, last_y = FRAME_Y2 - GRID_STEP;
    const WorldBox number = label_box(s, last_x + 8, last_y - 12, last_x + 8, last_y - 12);
    screen.elements.push_back(
        {marks,
         box({first_x + s.sx, first_y - 2 + s.sy, std::max(last_x + letter_width, number.x2),
              last_y - 2 + 7 * s.sy}),
         {frame, right}});
}

// Text at a row and column, so many characters long, on a screen of 8-pixel-wide cells.
void add_text(Screen& screen, const std::string& name, int cell_height, int row, int column,
              int length, int last_row = 0) {
    if (last_row == 0)
        last_row = row;
    screen.elements.push_back({name,
                               {(column - 1) * 8, (row - 1) * cell_height,
                                (column - 1 + length) * 8 - 1, last_row * cell_height - 1},
                               {}});
}

// The longest titles of each place (a month name of up to ten characters, " September").
constexpr int TITLE_12 = 43;   // " 12 Hour Forecast  (Heights and Vorticity) "
constexpr int TITLE_9_2 = 28;  // " Analysis - 24 September 00Z"
constexpr int PANEL_TITLE_LEFT =
    28;  // " ANALYSIS - 24 September 00Z", " 24 HR Heights and Vorticity"
constexpr int PANEL_TITLE_RIGHT = 30;  // " 36 HOUR Heights and Vorticity"
constexpr int SWEEP_DIGITS = 4;        // " 71 " in the default number form
constexpr int HOUR_DIGITS = 4;         // "36.0"
// The analysis map's note of a scheme other than the classic one.
constexpr int SCHEME_NOTE = 17;        // " Scheme: modified"
constexpr int PANEL_SCHEME_NOTE = 10;  // "(modified)"
// The forecast maps' note on such a scheme.
constexpr int FORECAST_NOTE = 29;  // " valid 25/00Z, heights in dam"

WorldWindow window_of(const WorldRectangle& w) {
    return {w.x1, w.y1, w.x2, w.y2};
}

// Number labels as the stroke font draws them on this screen and layout.
LabelStyle label_style(ScreenMode mode, MapLayout layout) {
    const NumberLabelSteps steps =
        number_label_steps(2, setting_value(layout), setting_value(mode));
    return {steps.sx, steps.sy, double(steps.digit_advance)};
}

// The boxes of a progress text: its caption and its value, in one box when they share a row.
void add_progress(Screen& screen, const std::string& name, int cell_height,
                  const ProgressText& text, int digits) {
    if (text.caption && text.value_after_caption) {
        add_text(screen, name, cell_height, text.caption_at.row, text.caption_at.column,
                 int(std::string(text.caption).size()) + digits);
        return;
    }
    if (text.caption)
        add_text(screen, name + " caption", cell_height, text.caption_at.row,
                 text.caption_at.column, int(std::string(text.caption).size()));
    add_text(screen, name, cell_height, text.value_at.row, text.value_at.column, digits);
}

// A full-size map screen with every text it shows, from the screen's table.
Screen full_size_screen(ScreenMode mode) {
    const ScreenTable& t = screen_table(mode);
    const WorldWindow w = window_of(t.full_size_window);
    char name[96];
    std::snprintf(name, sizeof name, "mode %d full size (%d x %d, window %g,%g-%g,%g)",
                  t.video_mode, t.width, t.height, w.x1, w.y1, w.x2, w.y2);
    Screen screen{name, t.width, t.height, {}};
    add_map(screen, "", w, label_style(mode, MapLayout::full_size));
    const int h = t.cell_height;
    add_text(screen, "title (row " + std::to_string(t.title.row) + ")", h, t.title.row,
             t.title.column, t.long_titles ? TITLE_12 : TITLE_9_2);
    if (t.smoothing)
        add_text(screen, "smoothing text", h, t.smoothing->row, t.smoothing->column, 10);
    add_progress(screen, "sweep count", h, t.sweep_count, SWEEP_DIGITS);
    add_progress(screen, "hour", h, t.hour, HOUR_DIGITS);
    if (t.parameter_block)
        add_text(screen, "run-parameter block", h, 9, 61, 17, 19);
    add_text(screen, "scheme note (row " + std::to_string(t.scheme_text.row) + ")", h,
             t.scheme_text.row, t.scheme_text.column, SCHEME_NOTE);
    if (t.forecast_note)
        add_text(screen, "forecast note (row " + std::to_string(t.forecast_note->row) + ")", h,
                 t.forecast_note->row, t.forecast_note->column, FORECAST_NOTE);
    if (t.map_menu) {
        screen.elements.push_back({"menu bar (boxes and labels)", {50, 410, 390, 440}, {}});
    } else {
        // The height-change maps' print prompt is never on the screen with the others.
        std::vector<std::string> other_prompts;
        for (const auto& prompt : t.map_prompts)
            if (prompt) {
                other_prompts.push_back("prompt (row " + std::to_string(prompt->at.row) + ")");
                add_text(screen, other_prompts.back(), h, prompt->at.row, prompt->at.column,
                         int(std::string(prompt->text).size()));
            }
        add_text(screen, "height-change prompt (row " + std::to_string(t.print_prompt.row) + ")", h,
                 t.print_prompt.row, t.print_prompt.column, 23);
        screen.elements.back().may_overlap = other_prompts;
    }
    return screen;
}

}  // namespace

std::vector<Screen> kovra_screens() {
    std::vector<Screen> screens;
    for (ScreenMode mode : {ScreenMode::mode_12, ScreenMode::mode_9, ScreenMode::mode_2})
        screens.push_back(full_size_screen(mode));

    // The four-panel layout, on the 640 x 480 screen only.
    const ScreenTable& t = screen_table(ScreenMode::mode_12);
    const LabelStyle panel = label_style(ScreenMode::mode_12, MapLayout::four_panels);
    Screen s4{"mode 12 four panels (640 x 480)", t.width, t.height, {}};
    const std::pair<MapPanel, const char*> quadrants[] = {
        {MapPanel::top_left, "top left: "},
        {MapPanel::top_right, "top right: "},
        {MapPanel::bottom_left, "bottom left: "},
        {MapPanel::bottom_right, "bottom right: "},
    };
    for (const auto& [quadrant, prefix] : quadrants)
        add_map(s4, prefix, window_of(panel_window(quadrant, ScreenMode::mode_12)), panel);
    const int h = t.cell_height;
    add_text(s4, "top left title (row 14)", h, 14, 4, PANEL_TITLE_LEFT);
    add_text(s4, "top right title (row 14)", h, 14, 45, 27);
    add_text(s4, "scheme note (row 14)", h, 14, 33, PANEL_SCHEME_NOTE);
    add_text(s4, "bottom left title (row 28)", h, 28, 4, PANEL_TITLE_LEFT);
    add_text(s4, "bottom right title (row 28)", h, 28, 45, PANEL_TITLE_RIGHT);
    // The time loop writes its texts where the 36-hour map will go, before that map exists;
    // the 36-hour frame is cleared before the map is drawn, which removes them.
    const std::vector<std::string> under_last_map = {"bottom right: map frame",
                                                     "bottom right: extremum marks"};
    add_text(s4, "smoothing text", h, t.smoothing->row, t.smoothing->column, 10);
    s4.elements.back().may_overlap = under_last_map;
    add_progress(s4, "sweep count", h, t.sweep_count, SWEEP_DIGITS);
    s4.elements.back().may_overlap = under_last_map;
    add_progress(s4, "hour", h, t.hour, HOUR_DIGITS);
    s4.elements.back().may_overlap = under_last_map;
    screens.push_back(s4);
    return screens;
}

std::vector<std::string> layout_faults(const Screen& screen) {
    std::vector<std::string> faults;
    auto overlap = [](const PixelBox& a, const PixelBox& b) {
        return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
    };
    const auto& e = screen.elements;
    for (size_t a = 0; a < e.size(); ++a) {
        const PixelBox& b = e[a].box;
        if (b.x1 < 0 || b.y1 < 0 || b.x2 >= screen.width || b.y2 >= screen.height)
            faults.push_back(screen.name + ": " + e[a].name + " leaves the screen");
        for (size_t c = a + 1; c < e.size(); ++c) {
            auto lists = [](const Element& x, const Element& y) {
                return std::find(x.may_overlap.begin(), x.may_overlap.end(), y.name) !=
                       x.may_overlap.end();
            };
            const bool allowed = lists(e[a], e[c]) || lists(e[c], e[a]);
            if (!allowed && overlap(b, e[c].box))
                faults.push_back(screen.name + ": " + e[a].name + " meets " + e[c].name);
        }
    }
    return faults;
}

std::string layout_table() {
    std::string t;
    char line[200];
    for (const Screen& s : kovra_screens()) {
        t += s.name + "\n";
        for (const Element& e : s.elements) {
            std::snprintf(line, sizeof line, "  %-38s x %3d..%3d  y %3d..%3d\n", e.name.c_str(),
                          e.box.x1, e.box.x2, e.box.y1, e.box.y2);
            t += line;
        }
    }
    return t;
}

}  // namespace screen_layout
