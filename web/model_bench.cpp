// The model's cost in the page: a whole 36-hour forecast in the classic scheme, no display,
// from the bundled analysis (the input, settings and grid of the working folder), run a given
// number of times. The page calls it when its address asks for it (?bench=N); it is the
// measure of bench/model's classic 36-hour run.
#include <emscripten.h>

#include <chrono>
#include <iostream>

#include "forecast/data_files/map_geometry_file.h"
#include "forecast/data_files/run_settings_file.h"
#include "forecast/driver/input_loading.h"
#include "forecast/model/time_loop.h"
#include "model_grid/input_file.h"

// The mean milliseconds of one run over runs, or -1 when the working folder cannot be read.
extern "C" EMSCRIPTEN_KEEPALIVE double kovra_bench_model(const char* input_name, int runs) {
    try {
        FileTable files;
        const int settings_file = open_text_input(files, "KOVRA.d");
        const RunSettings settings = read_run_settings(files, settings_file);
        close_file(files, settings_file);
        const MapGeometry geometry = read_map_geometry(files, "BARODATA.D");
        ModelGrid initial;
        initial.grid_columns = geometry.grid_columns;
        initial.grid_rows = geometry.grid_rows;
        const int input = open_record_file(files, input_name, INPUT_RECORD_LENGTH);
        const ForecastDisplay no_display;
        if (load_model_fields(initial, settings, files, input, no_display) != ModelStatus::ok)
            return -1;
        close_file(files, input);
        const ForecastScheme scheme = classic_scheme();
        ModelGrid grid;
        double heights = 0;  // kept, so that no run can be left out
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < runs; ++n) {
            grid = initial;
            if (run_forecast(grid, settings, scheme, no_display) != ModelStatus::ok)
                return -1;
            heights += grid.display_heights(1, 1);
        }
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::cout << "model bench: " << runs << " runs, sum of a height " << heights << "\n";
        return runs > 0 ? took.count() / runs : 0;
    } catch (const std::exception& error) {
        std::cerr << "model bench: " << error.what() << "\n";
        return -1;
    }
}
