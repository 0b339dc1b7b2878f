#include "model_grid/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "safe_output/safe_output.h"

namespace {

constexpr size_t FILE_BYTES = size_t(INPUT_RECORD_COUNT) * INPUT_RECORD_LENGTH;

void put_float(std::vector<uint8_t>& bytes, size_t at, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int b = 0; b < 4; ++b) {
        bytes[at + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
}

float get_float(std::span<const uint8_t> bytes, size_t at) {
    uint32_t bits = 0;
    for (int b = 0; b < 4; ++b) {
        bits |= uint32_t(bytes[at + b]) << (8 * b);
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

size_t value_offset(int record, int i) {
    return size_t(record - 1) * INPUT_RECORD_LENGTH + size_t(i - 1) * 4;
}

void put_block(std::vector<uint8_t>& bytes, int first_record, const GridField& field) {
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            put_float(bytes, value_offset(first_record + j - 1, i), field(i, j));
        }
    }
}

void get_block(std::span<const uint8_t> bytes, int first_record, GridField& field) {
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            field(i, j) = get_float(bytes, value_offset(first_record + j - 1, i));
        }
    }
}

}  // namespace

GridField filled_field(float value) {
    GridField field;
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) field(i, j) = value;
    }
    return field;
}

ModelInput projection_input(const grid_projection::GridPlacement& placement) {
    ModelInput input;
    input.height_analysis = filled_field(MISSING_VALUE);
    input.initial_height_change = filled_field(MISSING_VALUE);
    input.balance_heights = filled_field(MISSING_VALUE);
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            const double lat =
                grid_projection::grid_to_latlon({double(i), double(j)}, placement).lat_deg;
            input.coriolis(i, j) = static_cast<float>(grid_projection::coriolis_parameter(lat));
            input.map_factor(i, j) = static_cast<float>(grid_projection::map_factor(lat));
        }
    }
    return input;
}

std::vector<uint8_t> input_file_bytes(const ModelInput& input) {
    std::vector<uint8_t> bytes(FILE_BYTES, 0);
    put_block(bytes, HEIGHT_ANALYSIS_RECORD, input.height_analysis);
    put_block(bytes, CORIOLIS_RECORD, input.coriolis);
    put_block(bytes, MAP_FACTOR_RECORD, input.map_factor);
    put_block(bytes, INITIAL_HEIGHT_CHANGE_RECORD, input.initial_height_change);
    put_block(bytes, BALANCE_HEIGHT_RECORD, input.balance_heights);
    put_float(bytes, value_offset(ANALYSIS_PARAMETER_RECORD, 1), input.analysis_parameters);
    return bytes;
}

ModelInput input_from_bytes(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() < FILE_BYTES) {
        throw InputFileError(name + ": holds " +
                             std::to_string(bytes.size() / INPUT_RECORD_LENGTH) +
                             " records, an input file needs " + std::to_string(INPUT_RECORD_COUNT));
    }
    ModelInput input;
    get_block(bytes, HEIGHT_ANALYSIS_RECORD, input.height_analysis);
    get_block(bytes, CORIOLIS_RECORD, input.coriolis);
    get_block(bytes, MAP_FACTOR_RECORD, input.map_factor);
    get_block(bytes, INITIAL_HEIGHT_CHANGE_RECORD, input.initial_height_change);
    get_block(bytes, BALANCE_HEIGHT_RECORD, input.balance_heights);
    input.analysis_parameters = get_float(bytes, value_offset(ANALYSIS_PARAMETER_RECORD, 1));
    return input;
}

ModelInput read_input_file(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        throw InputFileError(path + ": cannot open the input file: " + std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        throw InputFileError(path + ": cannot read the input file: " + std::strerror(EISDIR));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw InputFileError(path + ": cannot open the input file: " + std::strerror(errno));
    }
    // Only the records the layout uses are read.
    std::vector<uint8_t> bytes(FILE_BYTES);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (in.bad()) {
        throw InputFileError(path + ": cannot read the input file");
    }
    bytes.resize(size_t(in.gcount()));
    return input_from_bytes(bytes, path);
}

void write_input_file(const std::string& path, const ModelInput& input) {
    const std::vector<uint8_t> bytes = input_file_bytes(input);
    try {
        write_whole_file(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    } catch (const OutputFileError& error) {
        throw InputFileError(path + ": " + error.operation + ": " + error.cause);
    }
}
