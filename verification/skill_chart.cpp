#include "verification/skill_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "forecast/front_ends/png_image.h"
#include "verification/chart_title.h"
#include "verification/verify_error.h"

namespace {

constexpr int TEXT = 15;                           // black on the chart's palette
constexpr int GRID_LINE = 7;                       // light grey
constexpr int SCHEME_COLOURS[] = {12, 10, 13, 6};  // red, green, magenta, orange
constexpr int PERSISTENCE = 9;                     // blue
constexpr uint16_t DASHED = 0xFF00;

// Text cells are 8 x 16 pixels; ticks sit on the middle of a text row so their labels line up.
constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;
constexpr int AXIS_ROW = 25;                                            // text row of the lead axis
constexpr int AXIS_Y = (AXIS_ROW - 1) * CELL_HEIGHT + CELL_HEIGHT / 2;  // pixel row 392
constexpr int TICK_ROWS = 3;          // text rows between value ticks
constexpr int LEAD_STEP_PIXELS = 72;  // 12 hours of lead
constexpr int VALUE_TICKS = 5;        // value ticks above 0: the axis ends on text row 10
constexpr int PANEL_TITLE_ROW = 6;

struct Panel {
    int x0;             // pixel column of lead 0
    const char* title;  // above the value axis
    bool s1;            // S1 (else RMS error)
    double top;         // the value at the top of the axis
};

// One line of the chart: a scheme's forecast or persistence.
struct ChartLine {
    const Verification* run;
    bool persistence;
    int colour;
    uint16_t style;
};

std::array<Rgb, 16> chart_palette() {
    std::array<Rgb, 16> palette = STANDARD_PALETTE;
    palette[0] = {255, 255, 255};
    palette[TEXT] = {0, 0, 0};
    palette[GRID_LINE] = {215, 215, 215};
    palette[SCHEME_COLOURS[0]] = {200, 30, 30};
    palette[SCHEME_COLOURS[1]] = {20, 140, 50};
    palette[SCHEME_COLOURS[2]] = {160, 40, 160};
    palette[SCHEME_COLOURS[3]] = {220, 120, 0};
    palette[PERSISTENCE] = {30, 70, 200};
    return palette;
}

void text_at(VirtualPc& pc, int row, int column, const std::string& text) {
    if (column < 1)
        column = 1;
    move_cursor(pc, row, column);
    put_text(pc, text, false);
}

void thick_line(VirtualPc& pc, double x1, double y1, double x2, double y2, int colour,
                uint16_t style) {
    for (int d = 0; d < 2; ++d) {
        draw_line(pc, float(x1), float(y1 + d), float(x2), float(y2 + d), colour, style);
    }
}

// A mean beyond the top of the axis: a triangle pointing up at the top, its value above.
void mark_clipped(VirtualPc& pc, double x, int y_top, double value, int colour) {
    for (int d = 0; d < 6; ++d) {
        draw_line(pc, float(x - d), float(y_top - 6 + d), float(x + d), float(y_top - 6 + d),
                  colour, SOLID_LINE);
    }
    char label[16];
    std::snprintf(label, sizeof label, "%.0f", value);
    set_colour(pc, colour);
    const int row = (y_top - 8) / CELL_HEIGHT;  // the text row above the triangle
    text_at(pc, row, int(x) / CELL_WIDTH + 1 - int(std::string(label).size()) / 2, label);
    set_colour(pc, TEXT);
}

// The part of a line from (x1, y1) to (x2, y2) at or below pixel row y_top.
void clipped_line(VirtualPc& pc, double x1, double y1, double x2, double y2, int y_top, int colour,
                  uint16_t style) {
    if (y1 < y_top && y2 < y_top)
        return;
    const auto cut = [&](double& xa, double& ya, double xb, double yb) {
        if (ya >= y_top)
            return;
        xa = xb + (xa - xb) * (yb - y_top) / (yb - ya);
        ya = y_top;
    };
    cut(x1, y1, x2, y2);
    cut(x2, y2, x1, y1);
    thick_line(pc, x1, y1, x2, y2, colour, style);
}

void draw_panel(VirtualPc& pc, const Panel& panel, const std::vector<ChartLine>& lines) {
    const double step = panel.top / VALUE_TICKS;
    const int ticks = VALUE_TICKS;
    const double pixels_per_unit = double(TICK_ROWS * CELL_HEIGHT) / step;
    const int x_end = panel.x0 + 3 * LEAD_STEP_PIXELS;
    const int y_top = AXIS_Y - ticks * TICK_ROWS * CELL_HEIGHT;
    // Value ticks, their grid lines and labels.
    for (int t = 0; t <= ticks; ++t) {
        const int y = AXIS_Y - t * TICK_ROWS * CELL_HEIGHT;
        if (t > 0)
            draw_line(pc, float(panel.x0 + 1), float(y), float(x_end), float(y), GRID_LINE,
                      SOLID_LINE);
        draw_line(pc, float(panel.x0 - 4), float(y), float(panel.x0), float(y), TEXT, SOLID_LINE);
        char label[16];
        std::snprintf(label, sizeof label, "%g", t * step);
        const int row = (y - CELL_HEIGHT / 2) / CELL_HEIGHT + 1;
        const int last_column = (panel.x0 - 6) / CELL_WIDTH;
        text_at(pc, row, last_column - int(std::string(label).size()) + 1, label);
    }
    // Lead ticks and labels.
    for (int k = 0; k <= 3; ++k) {
        const int x = panel.x0 + k * LEAD_STEP_PIXELS;
        if (k > 0)
            draw_line(pc, float(x), float(y_top), float(x), float(AXIS_Y - 1), GRID_LINE,
                      SOLID_LINE);
        draw_line(pc, float(x), float(AXIS_Y), float(x), float(AXIS_Y + 4), TEXT, SOLID_LINE);
        const std::string label = std::to_string(12 * k);
        text_at(pc, AXIS_ROW + 1, (x - int(label.size()) * CELL_WIDTH / 2) / CELL_WIDTH + 1, label);
    }
    draw_line(pc, float(panel.x0), float(y_top), float(panel.x0), float(AXIS_Y), TEXT, SOLID_LINE);
    draw_line(pc, float(panel.x0), float(AXIS_Y), float(x_end), float(AXIS_Y), TEXT, SOLID_LINE);
    text_at(pc, PANEL_TITLE_ROW, panel.x0 / CELL_WIDTH - 2, panel.title);
    text_at(pc, AXIS_ROW + 2, (panel.x0 + LEAD_STEP_PIXELS) / CELL_WIDTH, "forecast lead (h)");

    // One line each, from 0 at lead 0 through the means of the leads that have pairs.
    for (const ChartLine& line : lines) {
        double x = panel.x0, y = AXIS_Y;
        for (const LeadMeans& m : lead_means(*line.run)) {
            if (m.pairs == 0)
                continue;
            const MapScores& s = line.persistence ? m.persistence[INTERIOR] : m.forecast[INTERIOR];
            const double value = panel.s1 ? s.s1 : s.rms;
            if (std::isnan(value))
                continue;
            const double nx = panel.x0 + double(m.lead_hours) / 12.0 * LEAD_STEP_PIXELS;
            const double ny = AXIS_Y - value * pixels_per_unit;
            clipped_line(pc, x, y, nx, ny, y_top, line.colour, line.style);
            if (ny < y_top) {
                mark_clipped(pc, nx, y_top, value, line.colour);
            } else {
                for (int d = -2; d <= 2; ++d) {
                    draw_line(pc, float(nx - 2), float(ny + d), float(nx + 2), float(ny + d),
                              line.colour, SOLID_LINE);
                }
            }
            x = nx;
            y = ny;
        }
    }
}

}  // namespace

int skill_scheme_colour(size_t scheme) {
    return SCHEME_COLOURS[scheme % std::size(SCHEME_COLOURS)];
}

void draw_skill_chart(VirtualPc& pc, std::span<const Verification> runs, std::optional<int> year) {
    set_video_mode(pc, 12);
    reset_world_window(pc);
    set_colour(pc, TEXT);
    if (runs.empty())
        return;
    const Verification& v = runs.front();
    const std::vector<std::string> title = chart_title_lines(runs, year);
    for (size_t k = 0; k < title.size(); ++k) text_at(pc, int(k) + 1, 3, title[k].substr(0, 78));

    std::vector<ChartLine> lines;
    for (size_t k = 0; k < runs.size(); ++k)
        lines.push_back({&runs[k], false, skill_scheme_colour(k), SOLID_LINE});
    lines.push_back({&v, true, PERSISTENCE, DASHED});  // the same for every scheme
    std::string pairs = "Pairs in the means:";
    for (const LeadMeans& m : lead_means(v)) {
        pairs += " " + std::to_string(m.pairs) + " at " + std::to_string(m.lead_hours) + " h,";
    }
    pairs.pop_back();
    text_at(pc, 3, 3, (pairs + " (interior scores)").substr(0, 78));
    text_at(pc, 4, 3, "Lower is better. Persistence: the initial analysis kept unchanged.");
    draw_panel(pc, {72, "RMS error (m)", false, SKILL_RMS_TOP_M}, lines);
    draw_panel(pc, {392, "S1 score", true, SKILL_S1_TOP}, lines);

    // The key: one entry per line.
    const int key_y = 29 * CELL_HEIGHT - CELL_HEIGHT / 2 - 1;
    int x = 24;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string name = lines[k].persistence ? "persistence"
                                 : runs.size() == 1   ? "forecast, " + runs[k].scheme
                                                      : runs[k].scheme;
        thick_line(pc, x, key_y, x + 40, key_y, lines[k].colour, lines[k].style);
        text_at(pc, 29, (x + 48) / CELL_WIDTH + 1, name.substr(0, 40));
        x += 48 + CELL_WIDTH * (int(std::min<size_t>(name.size(), 40)) + 3);
    }
    text_at(pc, 30, 3,
            std::string("Interior points i ") + std::to_string(v.regions[INTERIOR].first_column) +
                ".." + std::to_string(v.regions[INTERIOR].last_column) + ", j " +
                std::to_string(v.regions[INTERIOR].first_row) + ".." +
                std::to_string(v.regions[INTERIOR].last_row) +
                ". S1: 0 = gradients exact, 100 = all wrong");
}

void write_skill_chart(std::span<const Verification> runs, std::optional<int> year,
                       const std::filesystem::path& png) {
    VirtualPc pc;
    init_virtual_pc(pc);
    draw_skill_chart(pc, runs, year);
    const std::array<Rgb, 16> palette = chart_palette();
    std::string failure;
    if (!write_indexed_png(png.string(), pc.screen, &failure, palette)) {
        throw VerifyError(failure);
    }
}
