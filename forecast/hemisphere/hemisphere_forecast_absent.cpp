// The hemispheric model of a build without KISS FFT: every entry refuses with the same line.
#include <stdexcept>

#include "forecast/hemisphere/hemisphere_forecast.h"

namespace {

// Being [[noreturn]], it can be the whole body of functions that promise a value, with no dummy
// result to return.
[[noreturn]] void refuse() {
    throw std::invalid_argument(
        "this build has no hemispheric model: it needs KISS FFT (libkissfft-dev)");
}

}  // namespace

// Lets a caller find out beforehand, without catching the exception.
bool hemisphere_model_available() {
    return false;
}

// Answers even in this build, since the grid comes from alias_free_grid, and only the truncation
// is read.
GaussianGrid hemisphere_model_grid(const HemisphereSettings& settings) {
    return alias_free_grid(settings.truncation);
}

HemisphereModel start_hemisphere_model(const HemisphereAnalysis&, const HemisphereSettings&) {
    refuse();
}

HemisphereModel start_hemisphere_model_from_streamfunction(const std::vector<double>&,
                                                           const HemisphereSettings&) {
    refuse();
}

void advance_hemisphere_model(HemisphereModel&, double) {
    refuse();
}

// Both overloads are defined, as in the full model, so callers of either one link unchanged and
// meet the refusal at run time.
HemisphereSample sample_hemisphere_model(const HemisphereModel&,
                                         const std::vector<grid_projection::LatLon>&) {
    refuse();
}

HemispherePoints hemisphere_points(const HemisphereModel&,
                                   const std::vector<grid_projection::LatLon>&) {
    refuse();
}

HemisphereSample sample_hemisphere_model(const HemisphereModel&, const HemispherePoints&) {
    refuse();
}

HemisphereDiagnostics hemisphere_diagnostics(const HemisphereModel&) {
    refuse();
}
