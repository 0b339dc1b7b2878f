// The source files INGEST reads (GRIB, netCDF), known by their first bytes when one is taken
// for a model input file: the run goes as it would for any file, and the person is told where
// such a file has to go first.
#pragma once

#include <cstdint>
#include <span>

// "GRIB" or "netCDF" for a file that begins as one, else nullptr. first_bytes may be short.
const char* foreign_file_kind(std::span<const uint8_t> first_bytes);
