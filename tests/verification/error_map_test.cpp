// The error maps of the bundled January 1996 series: the placement its map factor gives, its
// coasts where the cities are, and contour labels that stay clear of one another.
#include <gtest/gtest.h>

#include <cmath>

#include "forecast/data_files/map_geometry_file.h"
#include "forecast/maps/map_panels.h"
#include "forecast/services/virtual_pc.h"
#include "model_grid/grid_projection.h"
#include "verification/analysis_file.h"
#include "verification/error_maps.h"
#include "verification/grid_placement.h"

namespace gp = grid_projection;

namespace {

constexpr const char* SERIES = "data/verify/1996-01/";

MapGeometry kovra_geometry() {
    FileTable files;
    files.directory = "data";
    return read_map_geometry(files, "BARODATA.D");
}

GridField map_factor_of(const gp::GridPlacement& placement) {
    GridField m{};
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i)
            m(i, j) = float(
                gp::map_factor(gp::grid_to_latlon({double(i), double(j)}, placement).lat_deg));
    }
    return m;
}

}  // namespace

TEST(ErrorMaps, TheMapFactorGivesTheGridsPlacement) {
    const struct {
        gp::GridPlacement placement;
    } cases[] = {{{13, -8}}, {{10, -11}}, {{14.5, -6.25}}};
    for (const auto& c : cases) {
        const auto found = placement_of_grid(map_factor_of(c.placement), 25, 20);
        ASSERT_TRUE(found.has_value());
        EXPECT_DOUBLE_EQ(found->pole_i, c.placement.pole_i);
        EXPECT_DOUBLE_EQ(found->pole_j, c.placement.pole_j);
    }
    // The bundled series lies 3 columns east and 3 rows south of the usual place.
    const auto series = placement_of_grid(
        read_analysis_file(std::string(SERIES) + "010500Z.50R").input.map_factor, 25, 20);
    ASSERT_TRUE(series.has_value());
    EXPECT_DOUBLE_EQ(series->pole_i, 10);
    EXPECT_DOUBLE_EQ(series->pole_j, -11);

    // No placement from a map factor that is none of this projection's.
    GridField bad = map_factor_of({13, -8});
    bad(5, 5) *= 1.01f;
    EXPECT_FALSE(placement_of_grid(bad, 25, 20).has_value());
    GridField zero{};
    EXPECT_FALSE(placement_of_grid(zero, 25, 20).has_value());
    GridField nan = map_factor_of({13, -8});
    nan(25, 20) = std::nanf("");
    EXPECT_FALSE(placement_of_grid(nan, 25, 20).has_value());
}

// Coastal cities lie on the drawn coast, an inland one does not, at the series' placement and at
// KOVRA's.
TEST(ErrorMaps, TheCoastPassesThroughCoastalCitiesAtAnyPlacement) {
    const MapGeometry g = error_map_geometry(kovra_geometry());
    const std::vector<Polyline> coast = read_coast_lines("data/coast/gshhg_c_shore.txt");
    const struct {
        const char* name;
        gp::LatLon place;
        bool coastal;
    } cities[] = {
        {"Chicago", {41.88, -87.63}, true},      {"New York", {40.71, -74.01}, true},
        {"Miami", {25.76, -80.19}, true},        {"San Francisco", {37.77, -122.42}, true},
        {"Boston", {42.36, -71.06}, true},       {"Denver", {39.74, -104.99}, false},
        {"Kansas City", {39.10, -94.58}, false},
    };
    for (const gp::GridPlacement placement : {gp::GridPlacement{10, -11}, gp::MODEL_PLACEMENT}) {
        VirtualPc pc;
        init_virtual_pc(pc);
        set_video_mode(pc, 12);
        set_panel_window(pc, MapPanel::full_size, ScreenMode::mode_12);
        draw_coast_lines(pc, g, placement, coast, 3);
        int on_map = 0;
        for (const auto& city : cities) {
            SCOPED_TRACE(std::string(city.name) + " at pole i " + std::to_string(placement.pole_i));
            const WorldPlace w = world_place(g, placement, city.place);
            const int cx = int(std::lround(world_to_device_x(pc, float(w.x))));
            const int cy = int(std::lround(world_to_device_y(pc, float(w.y))));
            if (w.x < g.frame_x1 || w.x > g.frame_x2 || w.y < g.frame_y1 || w.y > g.frame_y2)
                continue;  // off this map
            bool near = false;
            const int reach = city.coastal ? 2 : 4;
            for (int y = cy - reach; y <= cy + reach; ++y) {
                for (int x = cx - reach; x <= cx + reach; ++x)
                    near = near || pc.screen.at(x, y) == 3;
            }
            EXPECT_EQ(near, city.coastal) << cx << ", " << cy;
            ++on_map;
        }
        EXPECT_GE(on_map, 5) << "the cities lie on the map";
    }
}

// A real error map of the series (the 36-hour persistence error from 5 January): the label of
// every level at the frame, none overlapping another, the frame line or the text lines, each
// in the colour of its sign.
TEST(ErrorMaps, TheLabelsOfARealMapStayApart) {
    const AnalysisFile initial = read_analysis_file(std::string(SERIES) + "010500Z.50R");
    const AnalysisFile verifying = read_analysis_file(std::string(SERIES) + "010612Z.50R");
    ErrorMapPainter painter = make_error_map_painter(kovra_geometry(), "data", initial);
    ASSERT_TRUE(painter.coastlines);
    PairScores scores;
    scores.lead_hours = 36;
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / "error_map_test_labels.png";
    paint_error_map(painter, initial.input.height_analysis, verifying.input.height_analysis,
                    initial, verifying, scores, png);
    std::filesystem::remove(png);

    const std::vector<PlacedLabel>& labels = painter.labels;
    ASSERT_GE(labels.size(), 20u);
    const PixelBox frame = frame_pixel_box(*painter.pc, painter.geometry);
    for (size_t a = 0; a < labels.size(); ++a) {
        const PixelBox& box = labels[a].box;
        SCOPED_TRACE(labels[a].value);
        EXPECT_FALSE(box_crosses_frame(box, frame));
        EXPECT_GE(box.x1, 0);
        EXPECT_LT(box.x2, 640);
        EXPECT_LT(box.y2, 27 * 16) << "above the text lines";
        for (size_t b = a + 1; b < labels.size(); ++b)
            EXPECT_FALSE(boxes_overlap(box, labels[b].box)) << labels[b].value;
        const int sign_colour = labels[a].value > 0 ? 9 : labels[a].value < 0 ? 12 : 15;
        EXPECT_EQ(labels[a].colour, sign_colour);
    }
}
