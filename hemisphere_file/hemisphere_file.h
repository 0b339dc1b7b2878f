// The hemispheric companion MMDDHHZ.hemisphere.nc: the record HemisphereAnalysis
// (model_grid/hemisphere_analysis.h) as a CF-1.8 netCDF file, with its one writer and one reader.
//
// Dimensions latitude (rows, from the north) and longitude (columns, from 0 eastward); double
// coordinates latitude (degrees_north) and longitude (degrees_east), the scalars time (hours
// since the valid time, value 0) and pressure (500 hPa); float height (m) and, when the source
// has winds, u and v (m s-1), each (latitude, longitude). Global attributes Conventions,
// title, source, history and grid ("regular": evenly spaced rows from 90 N to the equator;
// "gaussian": the northern rows of a Gaussian grid).
#pragma once

#include <optional>
#include <string>

#include "model_grid/hemisphere_analysis.h"
#include "safe_output/safe_output.h"

// The most points a companion may hold: INGEST's ceiling on a source grid.
constexpr size_t MAX_HEMISPHERE_POINTS = 10'000'000;

// Where the analysis came from, for the global attributes.
struct HemisphereProvenance {
    std::string source;   // the source file's name, without its folder
    std::string history;  // "2024-05-01 10:00 UTC INGEST --hemisphere gfs.grib2 out/"
};

// What is wrong with the record as a companion ("the longitudes are not evenly spaced"), or
// nothing when it is one. The reader checks a file by it, the writer what it is given.
std::optional<std::string> hemisphere_fault(const HemisphereAnalysis& analysis);

// "regular" or "gaussian", by the record's latitudes (a checked record).
std::string hemisphere_grid_kind(const HemisphereAnalysis& analysis);

// The whole file written to a temporary beside path and left uncommitted, so that a caller
// writing it with another file commits both or neither; commit_safe_output puts it in place.
// Throws OutputFileError (nothing left) when the folder refuses it or the library fails, and
// std::invalid_argument when the record is no companion (a fault of the caller).
SafeOutput prepare_hemisphere_file(const std::string& path, const HemisphereAnalysis& analysis,
                                   const HemisphereProvenance& provenance);

// Writes the file at path whole or not at all. Throws as prepare_hemisphere_file.
void write_hemisphere_file(const std::string& path, const HemisphereAnalysis& analysis,
                           const HemisphereProvenance& provenance);

// Reads a companion (classic or netCDF-4). Throws InputFileError "<path>: <what is wrong>"
// when it is missing, unreadable, or not laid out as above.
HemisphereAnalysis read_hemisphere_file(const std::string& path);
