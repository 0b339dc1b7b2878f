// The initial state comes from the fields of an input file, as its one reader (input_from_bytes)
// takes them apart; the chosen height block is then tested value by value as it is copied, so
// nothing after a bad height reaches the grid. The Coriolis parameter, the map factor, the
// 12-hour height change before the analysis and the packed analysis parameters follow. The
// blocks always fill 25 x 20 points; only the mean of the Coriolis parameter is taken over the
// active grid.
#include "forecast/model/initial_state.h"

#include <cmath>

#include "model_grid/height_bounds.h"

namespace {

constexpr size_t MESSAGE_COLUMNS = 71;  // columns 10 to 80 of the text screen

// The 25 x 20 points of a block; the spare index 0 is left as it is.
void copy_block(const GridField& from, GridField& to) {
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) to(i, j) = from(i, j);
    }
}

}  // namespace

std::string unpadded_message_line(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    const size_t last = line.find_last_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first, last - first + 1);
}

UnusableHeightsMessage unusable_heights_message(float initial_field_source,
                                                const std::string& input_file_name) {
    if (initial_field_source == 1.0f) {
        return {" Data from Balance Approximation Not Available !!",
                " Run program 'Balance' or run 'KOVRA' using Height Analysis option "};
    }
    // Both lines start at column 10 of the 80-column screen, so each must fit in 71 columns:
    // a long name is shown by its last part, and cut at its front when even that is too long.
    const std::string head = " Height Analysis of ";
    const std::string tail = ": Missing or Bad Heights !!";
    const size_t room = MESSAGE_COLUMNS - head.size() - tail.size();
    std::string shown = input_file_name;
    if (shown.size() > room) {
        shown = shown.substr(shown.find_last_of('/') + 1);
    }
    if (shown.size() > room) {
        shown = "..." + shown.substr(shown.size() - (room - 3));
    }
    return {head + shown + tail,
            " Check the file, or run 'KOVRA' using Balance Approximation option "};
}

void unpack_analysis_parameters(ModelGrid& grid) {
    const double packed = grid.analysis_parameters;
    grid.analysis_c = float(std::trunc(packed));
    const double tenths = std::trunc((packed - double(grid.analysis_c)) * 10.0 + double(0.1f));
    grid.analysis_gain = float(tenths / 10.0);
}

ModelStatus set_initial_state(ModelGrid& grid, const RunSettings& settings, const ModelInput& input,
                              const std::string& input_file_name, const ForecastDisplay& display) {
    if (check_model_settings(settings) || check_grid_size(grid.grid_columns, grid.grid_rows)) {
        return ModelStatus::settings_refused;
    }
    grid.grid_spacing_squared = GRID_SPACING_M * GRID_SPACING_M;
    grid.forecast_hour = 0.0f;
    const bool balance = settings.initial_field_source == 1.0f;
    grid.first_height_record = balance ? BALANCE_HEIGHT_RECORD : HEIGHT_ANALYSIS_RECORD;
    grid.last_height_record = grid.first_height_record + MAX_GRID_ROWS - 1;
    const GridField& heights = balance ? input.balance_heights : input.height_analysis;

    GridField& phi = grid.geopotential[LEVEL_PREVIOUS];
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            const float height = heights(i, j);  // m
            phi(i, j) = height;
            grid.previous_height(i, j) = height;
            grid.analysis_height(i, j) = height;
            if (!usable_initial_height(height)) {
                const UnusableHeightsMessage message =
                    unusable_heights_message(settings.initial_field_source, input_file_name);
                if (display.stop_unusable_heights) {
                    display.stop_unusable_heights(message.first_line, message.second_line);
                }
                return ModelStatus::unusable_heights;
            }
        }
    }
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            phi(i, j) = float(double(phi(i, j)) * double(GRAVITY));
            grid.geopotential[LEVEL_CURRENT](i, j) = phi(i, j);
            grid.geopotential[LEVEL_NEXT](i, j) = phi(i, j);
        }
    }

    copy_block(input.coriolis, grid.coriolis);
    copy_block(input.map_factor, grid.map_factor);
    float coriolis_sum = 0.0f;  // s-1, summed in single precision
    for (int j = 1; j <= grid.grid_rows; ++j) {
        for (int i = 1; i <= grid.grid_columns; ++i) {
            coriolis_sum = float(double(coriolis_sum) + double(grid.coriolis(i, j)));
        }
    }

    copy_block(input.initial_height_change, grid.initial_height_change);
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            const float change = grid.initial_height_change(i, j);  // m per 12 h
            if (change != MISSING_VALUE) {
                grid.geopotential_tendency(i, j) = float(double(change) / SECONDS_PER_12_HOURS);
            }
        }
    }

    grid.analysis_parameters = input.analysis_parameters;
    unpack_analysis_parameters(grid);
    grid.mean_coriolis =
        float(double(coriolis_sum) / (double(grid.grid_rows) * double(grid.grid_columns)));
    return ModelStatus::ok;
}
