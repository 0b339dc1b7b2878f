/*
 * Runs the hemispheric model hour by hour and puts each sampled state into the regional model's
 * grid, from which the display fields are filled. run_hemisphere_forecast starts the model and
 * wraps it in a sampler; drive_hemisphere_display asks that sampler for hours 0 to 36 in rising
 * order and calls the display after the fields are set. The wait after a map can end the run
 * early.
 */
#include "forecast/hemisphere_display/hemisphere_run.h"

#include "forecast/model/map_fields.h"

namespace {

constexpr int LAST_HOUR = 36;
constexpr int HOURS_PER_SAVE = 12;

// The state reached: level 2 = the start's geopotential + GRAVITY * change, and the sampled
// absolute vorticity.
void take_state(ModelGrid& grid, const GridSample& sample) {
    const double g = GRAVITY;
    for (int j = 1; j <= grid.grid_rows; ++j) {
        for (int i = 1; i <= grid.grid_columns; ++i) {
            // Each hour is built from the start's geopotential and the whole change since then,
            // not from the hour before, so float rounding does not add up over the run.
            grid.geopotential[LEVEL_CURRENT](i, j) = float(
                double(grid.initial_geopotential(i, j)) + double(sample.height_change_m(i, j)) * g);
            grid.absolute_vorticity(i, j) = sample.absolute_vorticity_s(i, j);
        }
    }
}

// Save k of the state reached, as run_forecast saves its own, with the sampled vorticity.
void save_forecast_hour(ModelGrid& grid, int k) {
    save_height_changes(grid, k, grid.geopotential[LEVEL_CURRENT]);
    fill_display_vorticity(grid.display_vorticity, grid.absolute_vorticity, grid.grid_columns,
                           grid.grid_rows);
}

}  // namespace

ModelStatus drive_hemisphere_display(ModelGrid& grid, const HourlySampler& sample,
                                     const ForecastDisplay& display) {
    if (check_grid_size(grid.grid_columns, grid.grid_rows))
        return ModelStatus::settings_refused;
    const auto at = [&](int hour) {
        return sample_on_grid(grid.grid_columns, grid.grid_rows,
                              [&](const std::vector<grid_projection::LatLon>& points) {
                                  return sample(hour, points);
                              });
    };
    // The analysis: the heights as read, the vorticity of the start.
    grid.initial_geopotential = grid.geopotential[LEVEL_PREVIOUS];
    // take_state adds the height change to initial_geopotential, so that field has to be set
    // first.
    take_state(grid, at(0));
    fill_display_vorticity(grid.display_vorticity, grid.absolute_vorticity, grid.grid_columns,
                           grid.grid_rows);
    fill_display_heights(grid.display_heights, grid.geopotential[LEVEL_PREVIOUS], grid.grid_columns,
                         grid.grid_rows);
    if (display.show_analysis_panel)
        display.show_analysis_panel();
    // A wish for the height-change maps ends the run here with ok, before any forecast hour is
    // sampled or saved.
    if (fields_and_wait(display, 0) == MapContinuation::height_change_maps)
        return ModelStatus::ok;

    for (int hour = 1; hour <= LAST_HOUR; ++hour) {
        take_state(grid, at(hour));
        grid.forecast_hour = float(hour);
        grid.steps_taken = hour;
        if (display.show_hour)
            display.show_hour(grid.forecast_hour);
        // Hours 12, 24 and 36 go on to saves k = 1, 2 and 3; the other hours only update the state
        // and the clock.
        if (hour % HOURS_PER_SAVE != 0)
            continue;
        const int k = hour / HOURS_PER_SAVE;
        save_forecast_hour(grid, k);
        if (display.show_forecast_frame)
            display.show_forecast_frame(hour);
        if (fields_and_wait(display, hour) == MapContinuation::height_change_maps)
            return ModelStatus::ok;
    }
    return ModelStatus::ok;
}

ModelStatus run_hemisphere_forecast(ModelGrid& grid, const HemisphereAnalysis& analysis,
                                    const HemisphereSettings& settings,
                                    const ForecastDisplay& display) {
    // drive_hemisphere_display tests this again, but testing here returns the refusal before
    // start_hemisphere_model can throw over the analysis.
    if (check_grid_size(grid.grid_columns, grid.grid_rows))
        return ModelStatus::settings_refused;
    HemisphereModel model = start_hemisphere_model(analysis, settings);
    HemispherePoints at;  // the grid's points, the same at every hour
    // The model only steps forward, so hours must be asked for in rising order: asking for hour 5
    // after hour 6 would give the state of hour 6. The captured model and points live in this
    // function, so the sampler must not outlast it.
    const HourlySampler sample = [&model, &at](int hour,
                                               const std::vector<grid_projection::LatLon>& points) {
        while (model.forecast_hour < double(hour)) advance_hemisphere_model(model, 1.0);
        // The points are worked out when the count differs and reused after that. Comparing counts
        // is enough only because the same grid is sampled at every hour.
        if (at.points.size() != points.size())
            at = hemisphere_points(model, points);
        return sample_hemisphere_model(model, at);
    };
    return drive_hemisphere_display(grid, sample, display);
}
