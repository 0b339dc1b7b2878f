// The forecast program's input file: 161 records of 100 bytes, each 25 little-endian IEEE
// single values; blocks of 20 records hold one grid field (record k of a block is grid row
// j = k, value i of the record is column i).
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
// This is the one reader and the one writer of the layout: the forecast model loads its
// initial state through input_from_bytes, ANALYZE and the data tools write through
// write_input_file, and programs that read input files whole use read_input_file. A file may
// hold more than 161 records; what follows record 161 is not read.
//
// The file is written whole or not at all, through safe_output (a link is followed to its
// target, a folder or other special file is refused, a failed write keeps the old file and
// leaves no temporary file).
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_grid/grid_field.h"
#include "model_grid/grid_projection.h"

constexpr int INPUT_RECORD_LENGTH = 100;  // bytes, 25 little-endian IEEE single values
constexpr int INPUT_RECORD_COUNT = 161;   // records of a complete file

// The first record of each block and the record of the analysis parameters.
constexpr int HEIGHT_ANALYSIS_RECORD = 1;          // records 1-20
constexpr int CORIOLIS_RECORD = 21;                // records 21-40
constexpr int MAP_FACTOR_RECORD = 41;              // records 41-60
constexpr int INITIAL_HEIGHT_CHANGE_RECORD = 101;  // records 101-120
constexpr int BALANCE_HEIGHT_RECORD = 121;         // records 121-140
constexpr int ANALYSIS_PARAMETER_RECORD = 161;     // value 1

constexpr float MISSING_VALUE = -99.0f;  // marks a missing input value

// The fields of one input file, on the model's 1-based grid fields (i = 1..25, j = 1..20).
struct ModelInput {
    GridField height_analysis{};        // m, records 1-20
    GridField coriolis{};               // s-1, records 21-40
    GridField map_factor{};             // 1, records 41-60
    GridField initial_height_change{};  // m per 12 h before the analysis, -99 missing
    GridField balance_heights{};        // m, -99 where no balance approximation was made
    float analysis_parameters = 0.0f;   // packed C + gain, record 161 value 1
};

// Every failure to read or write an input file; the text names the file and the cause.
struct InputFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A field with one value at every point.
GridField filled_field(float value);

// An input without data: the Coriolis parameter and map factor of the projection at each
// point's latitude (the grid placed as given), every other block missing (-99), parameters 0.
ModelInput projection_input(
    const grid_projection::GridPlacement& placement = grid_projection::MODEL_PLACEMENT);

// The file's 16,100 bytes.
std::vector<uint8_t> input_file_bytes(const ModelInput& input);

// The fields from the bytes of a file; name is the file's name for the message when the
// bytes hold fewer than 161 records: "<name>: holds <n> records, an input file needs 161".
ModelInput input_from_bytes(std::span<const uint8_t> bytes, const std::string& name);

// Reads the file at path. Throws InputFileError "<path>: ..." when it is missing, cannot be
// read or holds fewer than 161 records.
ModelInput read_input_file(const std::string& path);

// Writes the file at path whole or not at all. Throws InputFileError
// "<path>: <operation>: <cause>", as "out.50R: cannot write the output file: it is a folder".
void write_input_file(const std::string& path, const ModelInput& input);
