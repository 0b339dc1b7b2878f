// Small grids and a recording display for the model's tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "forecast/model/grid.h"
#include "forecast/model/time_loop.h"

// A field with structure in both directions and no symmetry, for operators that should not
// care what they are given: values of the order of a 500 hPa geopotential (m2 s-2).
inline float test_geopotential(int i, int j) {
    return float(55000.0 + 37.0 * i - 21.0 * j + 3.0 * ((i * 7 + j * 13) % 11) + 0.5 * i * j);
}

inline void fill(GridField& field, float (*value)(int, int)) {
    for (int i = 0; i <= MAX_GRID_COLUMNS; ++i) {
        for (int j = 0; j <= MAX_GRID_ROWS; ++j) field(i, j) = value(i, j);
    }
}

inline void fill_constant(GridField& field, float value) {
    for (auto& column : field.values) column.fill(value);
}

// Everything the display was asked to do, in order, as short texts ("hour 12", "frame 24").
struct DisplayLog {
    std::vector<std::string> events;
    std::vector<int> sweeps_per_step;  // the last sweep count of each solver call
    int sweep_calls = 0;
    int hour_calls = 0;
    bool last_was_sweep = false;

    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
};

inline std::string hour_text(float hour) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(hour));
    return text;
}

// A display that records into log; show_fields_and_wait answers as the driver's would.
inline ForecastDisplay recording_display(DisplayLog& log) {
    ForecastDisplay d;
    d.show_smoothing = [&log](bool shown) {
        log.events.push_back(shown ? "SMOOTHING" : "blank");
        log.last_was_sweep = false;
    };
    d.show_sweep_count = [&log](int count) {
        if (count == 1)
            log.sweeps_per_step.push_back(0);
        log.sweeps_per_step.back() = count;
        ++log.sweep_calls;
    };
    d.show_hour = [&log](float hour) {
        log.events.push_back("hour " + hour_text(hour));
        ++log.hour_calls;
    };
    d.show_analysis_panel = [&log] { log.events.push_back("analysis"); };
    d.show_forecast_frame = [&log](int hour) {
        log.events.push_back("frame " + std::to_string(hour));
    };
    d.show_fields_and_wait = [&log](int map_hour) {
        log.events.push_back("wait " + std::to_string(map_hour));
        if (map_hour == 0)
            return MapContinuation::begin_time_steps;
        return map_hour < 36 ? MapContinuation::next_time_step
                             : MapContinuation::height_change_maps;
    };
    d.stop_solver_failed = [&log] { log.events.push_back("solver failed"); };
    d.stop_unusable_heights = [&log](const std::string& first, const std::string& second) {
        log.events.push_back("unusable:" + first + "|" + second);
    };
    return d;
}
