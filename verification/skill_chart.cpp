#include "verification/skill_chart.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "forecast/front_ends/png_image.h"
#include "forecast/services/virtual_pc.h"
#include "verification/verify_error.h"

namespace {

constexpr int TEXT = 15;        // black on the chart's palette
constexpr int GRID_LINE = 7;    // light grey
constexpr int FORECAST = 12;    // red
constexpr int PERSISTENCE = 9;  // blue
constexpr uint16_t DASHED = 0xFF00;

// Text cells are 8 x 16 pixels; ticks sit on the middle of a text row so their labels line up.
constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;
constexpr int AXIS_ROW = 25;                                            // text row of the lead axis
constexpr int AXIS_Y = (AXIS_ROW - 1) * CELL_HEIGHT + CELL_HEIGHT / 2;  // pixel row 392
constexpr int TICK_ROWS = 3;          // text rows between value ticks
constexpr int LEAD_STEP_PIXELS = 72;  // 12 hours of lead
constexpr int MAX_TICKS = 6;          // value ticks above 0: the axis ends on text row 7
constexpr int PANEL_TITLE_ROW = 5;

struct Panel {
    int x0;             // pixel column of lead 0
    const char* title;  // above the value axis
    bool s1;            // S1 (else RMS error)
};

std::array<Rgb, 16> chart_palette() {
    std::array<Rgb, 16> palette = STANDARD_PALETTE;
    palette[0] = {255, 255, 255};
    palette[TEXT] = {0, 0, 0};
    palette[GRID_LINE] = {215, 215, 215};
    palette[FORECAST] = {200, 30, 30};
    palette[PERSISTENCE] = {30, 70, 200};
    return palette;
}

void text_at(VirtualPc& pc, int row, int column, const std::string& text) {
    if (column < 1)
        column = 1;
    move_cursor(pc, row, column);
    put_text(pc, text, false);
}

// Value per tick: 1, 2 or 5 times a power of ten, so that top fits in 4 to 8 ticks.
double tick_step(double top) {
    if (!(top > 0))
        return 1;
    double step = std::pow(10.0, std::floor(std::log10(top / 4)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (top / (step * factor) <= MAX_TICKS)
            return step * factor;
    }
    return step * 10;
}

void thick_line(VirtualPc& pc, double x1, double y1, double x2, double y2, int colour,
                uint16_t style) {
    for (int d = 0; d < 2; ++d) {
        draw_line(pc, float(x1), float(y1 + d), float(x2), float(y2 + d), colour, style);
    }
}

void draw_panel(VirtualPc& pc, const Panel& panel, const std::vector<LeadMeans>& means) {
    double top = 0;
    for (const LeadMeans& m : means) {
        if (m.pairs == 0)
            continue;
        const MapScores& f = m.forecast[INTERIOR];
        const MapScores& p = m.persistence[INTERIOR];
        top = std::fmax(top, panel.s1 ? std::fmax(f.s1, p.s1) : std::fmax(f.rms, p.rms));
    }
    const double step = tick_step(top);
    const int ticks = int(std::ceil(top / step - 1e-9)) < 1 ? 1 : int(std::ceil(top / step - 1e-9));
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
    for (int kind = 0; kind < 2; ++kind) {
        const int colour = kind == 0 ? FORECAST : PERSISTENCE;
        const uint16_t style = kind == 0 ? SOLID_LINE : DASHED;
        double x = panel.x0, y = AXIS_Y;
        for (const LeadMeans& m : means) {
            if (m.pairs == 0)
                continue;
            const MapScores& s = kind == 0 ? m.forecast[INTERIOR] : m.persistence[INTERIOR];
            const double value = panel.s1 ? s.s1 : s.rms;
            const double nx = panel.x0 + double(m.lead_hours) / 12.0 * LEAD_STEP_PIXELS;
            const double ny = AXIS_Y - value * pixels_per_unit;
            thick_line(pc, x, y, nx, ny, colour, style);
            for (int d = -2; d <= 2; ++d) {
                draw_line(pc, float(nx - 2), float(ny + d), float(nx + 2), float(ny + d), colour,
                          SOLID_LINE);
            }
            x = nx;
            y = ny;
        }
    }
}

}  // namespace

void write_skill_chart(const Verification& v, const std::filesystem::path& png) {
    const std::vector<LeadMeans> means = lead_means(v);
    VirtualPc pc;
    init_virtual_pc(pc);
    set_video_mode(pc, 12);
    reset_world_window(pc);

    set_colour(pc, TEXT);
    text_at(pc, 1, 3,
            "How good is the forecast? Analyses " + v.analyses.front().name + " to " +
                v.analyses.back().name + ", mean scores");
    text_at(pc, 2, 3, "Lower is better. Persistence: the initial analysis kept unchanged.");
    draw_panel(pc, {72, "RMS error (m)", false}, means);
    draw_panel(pc, {392, "S1 score", true}, means);

    // The key.
    const int key_y = 29 * CELL_HEIGHT - CELL_HEIGHT / 2 - 1;
    thick_line(pc, 72, key_y, 120, key_y, FORECAST, SOLID_LINE);
    text_at(pc, 29, 17, "forecast");
    thick_line(pc, 216, key_y, 264, key_y, PERSISTENCE, DASHED);
    text_at(pc, 29, 35, "persistence");
    std::string pairs = "Forecasts scored:";
    for (const LeadMeans& m : means) {
        pairs += " " + std::to_string(m.pairs) + " at " + std::to_string(m.lead_hours) + " h,";
    }
    pairs.pop_back();
    text_at(pc, 3, 3, pairs + " (interior of the grid)");
    text_at(pc, 30, 3,
            std::string("Interior points i ") + std::to_string(v.regions[INTERIOR].first_column) +
                ".." + std::to_string(v.regions[INTERIOR].last_column) + ", j " +
                std::to_string(v.regions[INTERIOR].first_row) + ".." +
                std::to_string(v.regions[INTERIOR].last_row) +
                ". S1: 0 = gradients exact, 100 = all wrong");

    const std::array<Rgb, 16> palette = chart_palette();
    std::string failure;
    if (!write_indexed_png(png.string(), pc.screen, &failure, palette)) {
        throw VerifyError(failure);
    }
}
