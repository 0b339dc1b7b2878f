// Writing the forecast program's input file: 161 records of 100 bytes, each 25 little-endian
// IEEE single values; blocks of 20 records hold one grid field (record k of a block is grid
// row k, value i of the record is column i).
//
//   records   1- 20  the height analysis, m
//   records  21- 40  the Coriolis parameter, 1/s
//   records  41- 60  the map factor
//   records  61-100  zero
//   records 101-120  the height change of the 12 hours before the analysis, m (-99: missing)
//   records 121-140  heights from the balance approximation, m (-99: none made)
//   records 141-160  zero
//   record  161      value 1: the analysis parameters packed as C + gain (5.3: C 5, gain 0.3)
//
// The file is written under a temporary name beside the target and renamed onto it only when
// every byte is on disk, so a failed run never leaves a partly written file under its name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int INPUT_COLUMNS = 25;
constexpr int INPUT_ROWS = 20;
constexpr float MISSING_INPUT_VALUE = -99.0f;

using InputField = std::array<std::array<float, INPUT_COLUMNS>, INPUT_ROWS>;  // [row j-1][column i-1]

struct ModelInput {
    InputField height_analysis{};
    InputField coriolis{};
    InputField map_factor{};
    InputField initial_height_change{};
    InputField balance_heights{};
    float analysis_parameters = 0;
};

InputField filled_field(float value);

// The file's 16,100 bytes.
std::vector<uint8_t> model_input_bytes(const ModelInput& input);

// Throws AnalysisError naming the file and the cause.
void write_model_input(const std::string& path, const ModelInput& input);
