// The initial state comes from the open input file, record by record: the chosen height block
// (tested value by value as it is read, so nothing after a bad height is read), then the
// Coriolis parameter, the map factor, the 12-hour height change before the analysis and the
// packed analysis parameters. The blocks always fill 25 x 20 points; only the mean of the
// Coriolis parameter is taken over the active grid.
#include "forecast/model/initial_state.h"

#include <cmath>

#include "../services/files.h"

namespace {

constexpr int HEIGHT_ANALYSIS_RECORD = 1;          // records 1-20
constexpr int CORIOLIS_RECORD = 21;                // records 21-40
constexpr int MAP_FACTOR_RECORD = 41;              // records 41-60
constexpr int INITIAL_HEIGHT_CHANGE_RECORD = 101;  // records 101-120
constexpr int BALANCE_HEIGHT_RECORD = 121;         // records 121-140

// Reads the block of 20 records from first into field (row j = record - first + 1).
void read_block(FileTable& files, int input_file, int first, GridField& field) {
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        const auto record = read_record(files, input_file, first + j - 1);
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) field(i, j) = record_field(record, i);
    }
}

constexpr size_t MESSAGE_COLUMNS = 71;  // columns 10 to 80 of the text screen

bool usable_height(float height) {
    return std::isfinite(height) && height != MISSING_VALUE && !(height < MIN_VALID_HEIGHT_M);
}

}  // namespace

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

ModelStatus load_model_fields(ModelGrid& grid, const RunSettings& settings, FileTable& files,
                              int input_file, const ForecastDisplay& display) {
    if (!check_model_settings(settings).empty() ||
        !check_grid_size(grid.grid_columns, grid.grid_rows).empty()) {
        return ModelStatus::settings_refused;
    }
    const long records = record_count(files, input_file);  // refuses a file not open
    const std::string& name = files.open.at(input_file).name;
    if (records < ANALYSIS_PARAMETER_RECORD) {
        throw ServiceError("load_model_fields: " + name + ": holds " + std::to_string(records) +
                           " records, a model input file needs at least " +
                           std::to_string(ANALYSIS_PARAMETER_RECORD));
    }

    grid.grid_spacing_squared = GRID_SPACING_M * GRID_SPACING_M;
    grid.forecast_hour = 0.0f;
    grid.first_height_record =
        settings.initial_field_source == 1.0f ? BALANCE_HEIGHT_RECORD : HEIGHT_ANALYSIS_RECORD;
    grid.last_height_record = grid.first_height_record + MAX_GRID_ROWS - 1;

    GridField& phi = grid.geopotential[LEVEL_PREVIOUS];
    for (int r = grid.first_height_record; r <= grid.last_height_record; ++r) {
        const int j = r - grid.first_height_record + 1;
        const auto record = read_record(files, input_file, r);
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            const float height = record_field(record, i);  // m
            phi(i, j) = height;
            grid.previous_height(i, j) = height;
            grid.analysis_height(i, j) = height;
            if (!usable_height(height)) {
                const UnusableHeightsMessage message =
                    unusable_heights_message(settings.initial_field_source, name);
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

    read_block(files, input_file, CORIOLIS_RECORD, grid.coriolis);
    read_block(files, input_file, MAP_FACTOR_RECORD, grid.map_factor);
    float coriolis_sum = 0.0f;  // s-1, summed in single precision
    for (int j = 1; j <= grid.grid_rows; ++j) {
        for (int i = 1; i <= grid.grid_columns; ++i) {
            coriolis_sum = float(double(coriolis_sum) + double(grid.coriolis(i, j)));
        }
    }

    read_block(files, input_file, INITIAL_HEIGHT_CHANGE_RECORD, grid.initial_height_change);
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            const float change = grid.initial_height_change(i, j);  // m per 12 h
            if (change != MISSING_VALUE) {
                grid.geopotential_tendency(i, j) = float(double(change) / SECONDS_PER_12_HOURS);
            }
        }
    }

    grid.analysis_parameters =
        record_field(read_record(files, input_file, ANALYSIS_PARAMETER_RECORD), 1);
    unpack_analysis_parameters(grid);
    grid.mean_coriolis =
        float(double(coriolis_sum) / (double(grid.grid_rows) * double(grid.grid_columns)));
    return ModelStatus::ok;
}
