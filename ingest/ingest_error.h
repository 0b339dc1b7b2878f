// The one error type of the gridded-analysis ingest: its text is the whole one-line message.
#pragma once

#include <stdexcept>

struct IngestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
