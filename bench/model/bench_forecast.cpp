// A whole 36-hour forecast on the 25 x 20 grid with a one-hour step and no display, in the
// classic and the modern scheme (and the modern one with the added numerics): the model's own
// cost. The input is the Eta analysis of 1995-10-24
// when it is at hand, else a westerly wave. The sweep counts of the run are reported as counters.
#include <benchmark/benchmark.h>

#include <string>

#include "forecast/model/time_loop.h"
#include "tests/model/model_input.h"

namespace {

ModelInput bench_input() {
    const std::string path =
        std::string(SOURCE_ROOT) + "/tools/data_sources/analyses/eta_1995102400_grid6_500hpa.txt";
    if (auto analysis = analysis_input(path))
        return *analysis;
    return wave_input();
}

// The modern scheme with the added numerics (no smoothing but hyperdiffusion, the fourth-order
// Jacobian, sub-steps by the Courant number).
ForecastScheme modern_with_numerics() {
    ForecastScheme scheme = modern_scheme();
    scheme.smoother = SmootherKind::off;
    scheme.hyperdiffusion = true;
    scheme.jacobian = JacobianOrder::fourth;
    scheme.courant_sub_steps = true;
    return scheme;
}

// The modern scheme with the smoother acting on the change since the analysis.
ForecastScheme modern_smoothing_change() {
    ForecastScheme scheme = modern_scheme();
    scheme.smoother = SmootherKind::change;
    return scheme;
}

// state.range(0): 0 the classic scheme, 1 the modern one, 2 the modern one with the added
// numerics, 3 the modern one smoothing the change.
void BM_Forecast36Hours(benchmark::State& state) {
    const ModelInput input = bench_input();
    ModelGrid initial;
    load_input(initial, input);
    const RunSettings settings = ordinary_settings();
    const ForecastScheme scheme = state.range(0) == 0   ? classic_scheme()
                                  : state.range(0) == 1 ? modern_scheme()
                                  : state.range(0) == 2 ? modern_with_numerics()
                                                        : modern_smoothing_change();
    state.SetLabel(scheme_summary(scheme));
    const ForecastDisplay no_display;

    ModelGrid grid;
    for (auto _ : state) {
        grid = initial;
        const ModelStatus status = run_forecast(grid, settings, scheme, no_display);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(grid.display_heights);
    }

    // One more run to count the sweeps.
    grid = initial;
    int sweeps = 0, steps = 0, most = 0;
    ForecastDisplay counting;
    counting.show_sweep_count = [&](int count) {
        ++sweeps;
        if (count == 1)
            ++steps;
        if (count > most)
            most = count;
    };
    run_forecast(grid, settings, scheme, counting);
    // The whole 36-hour run of each preset, its stages chosen once at the start.
    if (state.range(0) == 0)
        state.counters["goal_ms"] = 1.0;
    if (state.range(0) == 1)
        state.counters["goal_ms"] = 1.2;
    state.counters["steps"] = steps;
    state.counters["sweeps_per_step"] = steps ? double(sweeps) / steps : 0.0;
    state.counters["most_sweeps"] = most;
}
BENCHMARK(BM_Forecast36Hours)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
