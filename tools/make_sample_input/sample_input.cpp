/*
 * Fills a model input from the Eta analysis by visiting each model grid point, interpolating its
 * height and computing its Coriolis parameter and map factor from its latitude; the two fields
 * without a source are marked missing throughout.
 */
#include "sample_input.h"

using namespace grid_projection;

ModelInput sample_from_eta(const EtaAnalysis& eta) {
    ModelInput s;
    s.initial_height_change = filled_field(MISSING_INPUT_VALUE);
    s.balance_heights = filled_field(MISSING_INPUT_VALUE);
    for (int j = 1; j <= MODEL_ROWS; ++j) {
        for (int i = 1; i <= MODEL_COLUMNS; ++i) {
            const GridPoint g{static_cast<double>(i), static_cast<double>(j)};
            const double lat = grid_to_latlon(g).lat_deg;
            s.height_analysis[j - 1][i - 1] = static_cast<float>(eta_height_at(eta, grid_to_grid6(g)));
            s.coriolis[j - 1][i - 1] = static_cast<float>(coriolis_parameter(lat));
            s.map_factor[j - 1][i - 1] = static_cast<float>(map_factor(lat));
        }
    }
    return s;
}
