// What INGEST takes from a GRIB or netCDF file: the 500 hPa fields of each valid time and
// ensemble member, each on its source grid with the latitude and longitude of every point as
// the file's library computes them.
//
// Three grid shapes cover what the libraries give:
//   RegularLatLon  columns x rows, constant longitude and latitude steps (either sign);
//                  values row by row, the columns of a row consecutive.
//   Structured     columns x rows of a map projection (Lambert conformal, polar
//                  stereographic, Mercator, rotated ...): the same layout, the positions only
//                  known point by point.
//   ReducedRows    rows of constant latitude, each with its own number of points evenly
//                  spaced in longitude (reduced latitude/longitude and Gaussian grids).
// A missing value is NaN.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class GridKind { RegularLatLon, Structured, ReducedRows };

struct SourceGrid {
    GridKind kind = GridKind::Structured;
    std::string description;     // for messages: "lambert 93 x 65"
    int columns = 0;             // RegularLatLon, Structured
    int rows = 0;                // every kind
    std::vector<double> lat;     // degrees north, one per point
    std::vector<double> lon;     // degrees east, one per point
    std::vector<int> row_start;  // ReducedRows: index of each row's first point
    std::vector<int> row_count;  // ReducedRows: points in each row
};

// Hours since 1970-01-01 00 UTC; the calendar fields for file names and messages.
struct ValidTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    long long hours() const;        // whole hours since 1970-01-01 00 UTC
    std::string text() const;       // "2007-01-24 12 UTC"
    std::string file_stem() const;  // "012412Z"
};
ValidTime valid_time_from_hours(long long hours);

struct SourceField {
    std::shared_ptr<const SourceGrid> grid;
    std::vector<double> values;  // as the grid's points
};

struct SourceAnalysis {
    ValidTime valid;
    int member = 0;       // ensemble member number; 0 for the control or a lone analysis
    bool control = true;  // the control (or only) member
    SourceField height;   // geopotential height, m
    std::optional<SourceField> u, v;   // 500 hPa wind, m/s
    bool winds_grid_relative = false;  // u, v along the source grid's own axes
};

struct SourceContents {
    std::string path;
    std::vector<SourceAnalysis> analyses;
    // Every field and level the file holds, for the message when no 500 hPa height is there.
    std::vector<std::string> inventory;
};

// The most points a source grid may have: a global 0.1-degree latitude/longitude grid has
// 6.5 M, the finest Gaussian grid in operational use (O1280) 6.6 M. A file that claims more is
// refused before anything is sized by its counts.
constexpr size_t MAX_SOURCE_POINTS = 10'000'000;

// Standard gravity: geopotential to geopotential height in the files' own definition.
constexpr double STANDARD_GRAVITY = 9.80665;  // m s^-2

// Reads a GRIB (edition 1 or 2) or netCDF file, chosen by its first bytes. Throws
// IngestError naming the file and what is wrong.
SourceContents read_source(const std::string& path);
SourceContents read_grib_source(const std::string& path);
SourceContents read_netcdf_source(const std::string& path);
