// The hemispheric run from an analysis in memory, through recorders of the display: the calls
// and their order as run_forecast makes them, and the fields each map is drawn from.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "forecast/hemisphere_display/grid_sample.h"
#include "forecast/hemisphere_display/hemisphere_run.h"
#include "tests/model/model_input.h"

namespace {

// A small regular hemisphere, 10 degrees apart, heights falling to the pole with a wave 4 on
// them, so that the flow moves.
HemisphereAnalysis small_hemisphere() {
    HemisphereAnalysis a;
    for (int r = 0; r < 10; ++r) a.latitudes_deg.push_back(90.0 - 10.0 * r);
    for (int c = 0; c < 36; ++c) a.longitudes_deg.push_back(10.0 * c);
    const double radians = std::acos(-1.0) / 180.0;
    for (double lat : a.latitudes_deg) {
        for (double lon : a.longitudes_deg)
            a.height_m.push_back(5200.0 - 8 * lat +
                                 60.0 * std::sin(2 * lat * radians) * std::cos(4 * lon * radians));
    }
    a.year = 1995, a.month = 10, a.day = 24, a.hour = 0;
    return a;
}

struct Recorder {
    std::vector<std::string> calls;
    std::vector<GridField> heights, vorticity;  // display fields of each map, hour 0 first
    ForecastDisplay display(const ModelGrid& grid, int stop_at_hour = -1) {
        ForecastDisplay d;
        d.show_hour = [this](float hour) { calls.push_back("hour " + std::to_string(int(hour))); };
        d.show_analysis_panel = [this] { calls.push_back("analysis"); };
        d.show_forecast_frame = [this](int hour) {
            calls.push_back("frame " + std::to_string(hour));
        };
        d.show_fields_and_wait = [this, &grid, stop_at_hour](int hour) {
            calls.push_back("fields " + std::to_string(hour));
            heights.push_back(grid.display_heights);
            vorticity.push_back(grid.display_vorticity);
            if (hour == stop_at_hour)
                return MapContinuation::height_change_maps;
            return hour == 0 ? MapContinuation::begin_time_steps
                             : (hour < 36 ? MapContinuation::next_time_step
                                          : MapContinuation::height_change_maps);
        };
        d.show_smoothing = [this](bool) { calls.push_back("smoothing"); };
        d.show_sweep_count = [this](int) { calls.push_back("sweeps"); };
        d.show_warning = [this](const std::string&) { calls.push_back("warning"); };
        return d;
    }
};

std::vector<std::string> expected_calls(int last_map) {
    std::vector<std::string> calls = {"analysis", "fields 0"};
    for (int hour = 1; hour <= last_map; ++hour) {
        calls.push_back("hour " + std::to_string(hour));
        if (hour % 12 == 0) {
            calls.push_back("frame " + std::to_string(hour));
            calls.push_back("fields " + std::to_string(hour));
        }
    }
    return calls;
}

TEST(HemisphereRun, DrivesTheDisplayAsTheRegionalRunWithTheModelsOwnStateAtEachMap) {
    if (!hemisphere_model_available())
        GTEST_SKIP() << "this build has no hemispheric model";
    ModelGrid grid;
    load_input(grid, wave_input());
    const GridField start = grid.geopotential[LEVEL_PREVIOUS];
    Recorder r;
    ASSERT_EQ(run_hemisphere_forecast(grid, small_hemisphere(), {}, r.display(grid)),
              ModelStatus::ok);
    EXPECT_EQ(r.calls, expected_calls(36));
    ASSERT_EQ(r.heights.size(), 4u);

    // The same model run on its own, sampled at each map's hour: the analysis map shows the
    // heights as read and the start's vorticity, each forecast map the heights as read plus the
    // model's change and its vorticity.
    HemisphereModel model = start_hemisphere_model(small_hemisphere(), {});
    const std::vector<grid_projection::LatLon> points =
        grid_point_latlons(grid.grid_columns, grid.grid_rows);
    bool moved = false;
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        if (k > 0)
            advance_hemisphere_model(model, 12.0);
        const HemisphereSample s = sample_hemisphere_model(model, points);
        for (int j = 1; j <= grid.grid_rows; ++j) {
            for (int i = 1; i <= grid.grid_columns; ++i) {
                const size_t p = size_t((j - 1) * grid.grid_columns + (i - 1));
                const double phi =
                    k == 0 ? double(start(i, j))
                           : double(float(double(start(i, j)) +
                                          double(float(s.height_change_m[p])) * double(GRAVITY)));
                ASSERT_EQ(r.heights[k](i, j), float(phi / HEIGHT_DISPLAY_DIVISOR)) << i << "," << j;
                ASSERT_EQ(r.vorticity[k](i, j),
                          float(double(float(s.absolute_vorticity_s[p])) * VORTICITY_DISPLAY_SCALE))
                    << i << "," << j;
                moved = moved || (k > 0 && r.heights[k](i, j) != r.heights[0](i, j));
            }
        }
    }
    EXPECT_TRUE(moved) << "the forecast maps are the analysis";
    EXPECT_EQ(grid.forecast_hour, 36.0f);
}

TEST(HemisphereRun, EachMapIsTheStartPlusTheSampledChangeAndTheChangesAreOfTwelveHours) {
    ModelGrid grid;
    load_input(grid, wave_input());
    const GridField start = grid.geopotential[LEVEL_PREVIOUS];
    std::vector<int> sampled;
    // 10 m an hour everywhere, and a vorticity that tells the points apart.
    const HourlySampler sample = [&](int hour, const std::vector<grid_projection::LatLon>& p) {
        sampled.push_back(hour);
        HemisphereSample s;
        s.height_change_m.assign(p.size(), 10.0 * hour);
        for (const auto& point : p) s.absolute_vorticity_s.push_back(1e-6 * point.lat_deg);
        return s;
    };
    Recorder r;
    ASSERT_EQ(drive_hemisphere_display(grid, sample, r.display(grid)), ModelStatus::ok);
    EXPECT_EQ(sampled.size(), 37u);  // every hour, 0 to 36
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const float phi = float(double(start(7, 5)) + 120.0 * k * double(GRAVITY));
        EXPECT_EQ(r.heights[size_t(k)](7, 5), float(double(phi) / HEIGHT_DISPLAY_DIVISOR));
        EXPECT_NEAR(grid.height_change[size_t(k)](7, 5), 120.0, 1e-3);
    }
    EXPECT_NEAR(grid.previous_height(7, 5), start(7, 5) / GRAVITY + 360.0, 1e-3);
    const double lat = grid_projection::grid_to_latlon({7, 5}).lat_deg;
    EXPECT_FLOAT_EQ(r.vorticity[2](7, 5), float(1e-6 * lat * 1e5));
}

TEST(HemisphereRun, StopsWhereTheDisplayAsksAndRefusesWhatTheModelGridRefuses) {
    ModelGrid grid;
    load_input(grid, wave_input());
    Recorder r;
    ASSERT_EQ(run_hemisphere_forecast(grid, small_hemisphere(), {}, r.display(grid, 12)),
              ModelStatus::ok);
    EXPECT_EQ(r.calls, expected_calls(12));

    Recorder at_start;
    ModelGrid again;
    load_input(again, wave_input());
    ASSERT_EQ(run_hemisphere_forecast(again, small_hemisphere(), {}, at_start.display(again, 0)),
              ModelStatus::ok);
    EXPECT_EQ(at_start.calls, (std::vector<std::string>{"analysis", "fields 0"}));

    ModelGrid too_large;
    too_large.grid_columns = MAX_GRID_COLUMNS + 1;
    too_large.grid_rows = MAX_GRID_ROWS;
    Recorder none;
    EXPECT_EQ(run_hemisphere_forecast(too_large, small_hemisphere(), {}, none.display(too_large)),
              ModelStatus::settings_refused);
    EXPECT_TRUE(none.calls.empty());
}

TEST(GridSample, PutsEachPointsValueAtItsGridPointAndRefusesASampleOfAnotherLength) {
    const std::vector<grid_projection::LatLon> points = grid_point_latlons(25, 20);
    ASSERT_EQ(points.size(), 500u);
    const grid_projection::LatLon pole_column = points[size_t((5 - 1) * 25 + (13 - 1))];
    EXPECT_NEAR(pole_column.lon_deg, -105.0, 1e-9);  // column 13 runs down 105 W
    const GridSample grid = sample_on_grid(25, 20, [](const auto& p) {
        HemisphereSample s;
        for (const auto& point : p) {
            s.height_change_m.push_back(point.lat_deg);
            s.absolute_vorticity_s.push_back(point.lon_deg);
        }
        return s;
    });
    for (int j : {1, 8, 20}) {
        for (int i : {1, 13, 25}) {
            const grid_projection::LatLon at =
                grid_projection::grid_to_latlon({double(i), double(j)});
            EXPECT_EQ(grid.height_change_m(i, j), float(at.lat_deg));
            EXPECT_EQ(grid.absolute_vorticity_s(i, j), float(at.lon_deg));
        }
    }
    EXPECT_EQ(grid.height_change_m(0, 0), 0.0f);  // the spare index is left alone
    const auto short_sample = [](const auto& p) {
        HemisphereSample s;
        s.height_change_m.assign(p.size() - 1, 0.0);
        s.absolute_vorticity_s.assign(p.size(), 0.0);
        return s;
    };
    EXPECT_THROW(sample_on_grid(25, 20, short_sample), std::logic_error);
    EXPECT_THROW(sample_on_grid(26, 20, short_sample), std::logic_error);
}

}  // namespace
