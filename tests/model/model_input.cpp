#include "model_input.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double EARTH_RADIUS_KM = 6371.2;
constexpr double SPACING_KM = 254.0;
constexpr double OMEGA = 7.292e-5;  // s-1

void fill_projection(ModelInput& input) {
    const double sin60 = std::sin(60.0 * PI / 180.0);
    for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
            const double lat = model_latitude(i, j) * PI / 180.0;
            input.coriolis(i, j) = float(2.0 * OMEGA * std::sin(lat));
            input.map_factor(i, j) = float((1.0 + sin60) / (1.0 + std::sin(lat)));
            input.initial_height_change(i, j) = MISSING_VALUE;
        }
    }
}

void put_float(std::vector<uint8_t>& bytes, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(bits >> (8 * b)));
}

}  // namespace

double model_latitude(double i, double j) {
    const double sin60 = std::sin(60.0 * PI / 180.0);
    const double r = SPACING_KM * std::hypot(i - 13.0, j + 8.0);
    return 90.0 - 2.0 * std::atan(r / (EARTH_RADIUS_KM * (1.0 + sin60))) * 180.0 / PI;
}

ModelInput wave_input() {
    ModelInput input;
    fill_projection(input);
    for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
            // Heights fall northward (j grows southward) with a wave of four grid lengths'
            // amplitude in the middle of the grid.
            const double wave =
                90.0 * std::sin(2.0 * PI * (i - 1) / 16.0) * std::sin(PI * (j - 1) / 19.0);
            input.heights(i, j) = float(5450.0 + 22.0 * j + wave);
        }
    }
    return input;
}

std::optional<ModelInput> analysis_input(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    constexpr int NI = 53, NJ = 45;
    std::vector<double> z(NI * NJ + 1, 0.0);
    std::string line;
    int values = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int i6, j6;
        double lat, lon, height, vorticity;
        if (!(fields >> i6 >> j6 >> lat >> lon >> height >> vorticity))
            continue;
        if (i6 < 1 || i6 > NI || j6 < 1 || j6 > NJ)
            continue;
        z[(j6 - 1) * NI + (i6 - 1)] = height;
        ++values;
    }
    if (values != NI * NJ)
        return std::nullopt;
    auto at = [&](int i6, int j6) { return z[(j6 - 1) * NI + (i6 - 1)]; };

    ModelInput input;
    fill_projection(input);
    for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
            const double x = 27.0 + (i - 13) * 4.0 / 3.0;
            const double y = 49.0 - (j + 8) * 4.0 / 3.0;
            const int x0 = int(std::floor(x));
            const int y0 = int(std::floor(y));
            const double fx = x - x0, fy = y - y0;
            const double h = (1 - fx) * (1 - fy) * at(x0, y0) + fx * (1 - fy) * at(x0 + 1, y0) +
                             (1 - fx) * fy * at(x0, y0 + 1) + fx * fy * at(x0 + 1, y0 + 1);
            input.heights(i, j) = float(h);
        }
    }
    return input;
}

void set_initial_state(ModelGrid& grid, const ModelInput& input) {
    grid.grid_spacing_squared = GRID_SPACING_M * GRID_SPACING_M;
    grid.forecast_hour = 0.0f;
    float coriolis_sum = 0.0f;
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            const float h = input.heights(i, j);
            grid.analysis_height(i, j) = h;
            grid.previous_height(i, j) = h;
            const float phi = float(double(h) * double(GRAVITY));
            for (int level = 1; level <= 3; ++level) grid.geopotential[level](i, j) = phi;
            grid.coriolis(i, j) = input.coriolis(i, j);
            grid.map_factor(i, j) = input.map_factor(i, j);
            grid.initial_height_change(i, j) = input.initial_height_change(i, j);
            if (input.initial_height_change(i, j) != MISSING_VALUE) {
                grid.geopotential_tendency(i, j) =
                    float(double(input.initial_height_change(i, j)) / SECONDS_PER_12_HOURS);
            }
        }
    }
    for (int j = 1; j <= grid.grid_rows; ++j) {
        for (int i = 1; i <= grid.grid_columns; ++i) {
            coriolis_sum = float(double(coriolis_sum) + double(grid.coriolis(i, j)));
        }
    }
    grid.mean_coriolis =
        float(double(coriolis_sum) / (double(grid.grid_rows) * double(grid.grid_columns)));
}

std::vector<uint8_t> input_file_bytes(const ModelInput& input, int records) {
    std::vector<uint8_t> bytes;
    auto block = [&](const GridField& field) {
        for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
            for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) put_float(bytes, field(i, j));
        }
    };
    GridField zero;
    block(input.heights);                // 1-20
    block(input.coriolis);               // 21-40
    block(input.map_factor);             // 41-60
    block(zero);                         // 61-80
    block(zero);                         // 81-100
    block(input.initial_height_change);  // 101-120
    block(input.heights);                // 121-140
    block(zero);                         // 141-160
    put_float(bytes, input.analysis_parameters);
    for (int i = 2; i <= 25; ++i) put_float(bytes, 0.0f);
    bytes.resize(size_t(records) * 100);
    return bytes;
}

RunSettings ordinary_settings() {
    RunSettings s;
    s.map_layout = 1.0f;
    s.plot_heights = 1.0f;
    s.plot_vorticity = 1.0f;
    s.screen_mode = 12.0f;
    s.smooth_every = 3.0f;
    s.allowed_error_growth = 1.0f;
    s.smoothing_parameter = 0.5f;
    s.time_step_seconds = 3600.0f;
    s.initial_field_source = 0.0f;
    return s;
}
