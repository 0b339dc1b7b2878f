// The one error type of the analysis program: its text is the whole one-line message.
#pragma once

#include <stdexcept>

struct AnalysisError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
