// A 36-hour run of the hemispheric model at T42 with its defaults (the start excluded), from
// a westerly flow with planetary and synoptic waves of the size of the 500 hPa analyses: the
// model's own cost. Goal: 20 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "forecast/hemisphere/hemisphere_forecast.h"

namespace {

// Heights of a winter 500 hPa map: 5,700 m at 20 N falling to 5,000 m at the pole, with waves
// 1 to 6 of 40 to 100 m.
HemisphereAnalysis winter_analysis() {
    HemisphereAnalysis a;
    for (int k = 0; k <= 36; ++k) a.latitudes_deg.push_back(90 - 2.5 * k);
    for (int j = 0; j < 144; ++j) a.longitudes_deg.push_back(2.5 * j);
    for (const double lat : a.latitudes_deg)
        for (const double lon : a.longitudes_deg) {
            const double phi = lat * std::numbers::pi / 180, lambda = lon * std::numbers::pi / 180;
            double z = 5000 + 700 * std::cos(phi) * std::cos(phi);
            for (int m = 1; m <= 6; ++m)
                z += (110 - 12 * m) * std::pow(std::sin(2 * phi), 2) * std::cos(m * (lambda + m));
            a.height_m.push_back(z);
        }
    return a;
}

void BM_Hemisphere36Hours(benchmark::State& state) {
    const HemisphereModel start = start_hemisphere_model(winter_analysis(), HemisphereSettings{});
    HemisphereModel model = start;
    for (auto _ : state) {
        state.PauseTiming();
        model = start;
        state.ResumeTiming();
        advance_hemisphere_model(model, 36);
        benchmark::DoNotOptimize(model.psi_now.data());
    }
    state.counters["goal_ms"] = 20;
}
BENCHMARK(BM_Hemisphere36Hours)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
