// The last check before an input file is written: every value a finite number.
#pragma once

#include <optional>
#include <string>

#include "model_grid/input_file.h"

// Where the first value that is not finite lies ("map factor at column 3, row 7 (record 47)"),
// or nothing when all are finite.
std::optional<std::string> first_non_finite(const ModelInput& input);
