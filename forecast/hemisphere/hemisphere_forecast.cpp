// Placeholder of the hemispheric model until the spectral model is in: the start kept.
#include "forecast/hemisphere/hemisphere_forecast.h"

#include <cmath>

HemisphereModel start_hemisphere_model(const HemisphereAnalysis&,
                                       const HemisphereSettings& settings) {
    HemisphereModel model;
    model.settings = settings;
    return model;
}

void advance_hemisphere_model(HemisphereModel& model, double hours) {
    model.forecast_hour += hours;
}

HemisphereSample sample_hemisphere_model(const HemisphereModel&,
                                         const std::vector<grid_projection::LatLon>& points) {
    HemisphereSample sample;
    sample.height_change_m.assign(points.size(), 0.0);
    for (const grid_projection::LatLon& p : points)
        sample.absolute_vorticity_s.push_back(grid_projection::coriolis_parameter(p.lat_deg));
    return sample;
}

HemisphereDiagnostics hemisphere_diagnostics(const HemisphereModel& model) {
    HemisphereDiagnostics d;
    d.forecast_hour = model.forecast_hour;
    return d;
}
