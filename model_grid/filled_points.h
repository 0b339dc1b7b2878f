// The record of the grid points an input file's height analysis does not take from its
// source: the points a program filled (INGEST --extend) rather than analysed. It lies beside
// the input file, named as it is with the extension ".filled" (012412Z.50R, 012412Z.filled),
// so that a program scoring forecasts on the file can leave the made-up points out.
//
// A short text: lines beginning with "#" are comments, every other line is one grid point,
// its column i (1..25, from the west) and row j (1..20, from the north):
//
//     # 012412Z.50R: grid points filled by harmonic extension, not taken from the source
//     # column row (columns from the west, rows from the north)
//     1 1
//     2 1
#pragma once

#include <array>
#include <string>

#include "model_grid/grid_field.h"

// A set of points of the model grid.
struct GridPoints {
    std::array<bool, MAX_GRID_COLUMNS * MAX_GRID_ROWS> marked{};  // row by row from (1, 1)
};

// False for a point outside the grid.
bool has_point(const GridPoints& points, int i, int j);
// Throws std::logic_error for a point outside the grid.
void add_point(GridPoints& points, int i, int j);
// The points of from added to points.
void add_points(GridPoints& points, const GridPoints& from);
int point_count(const GridPoints& points);

// The record's path for the input file's: the same name with the extension ".filled".
std::string filled_points_path(const std::string& input_path);

// The record's text; about names the input file in its first line.
std::string filled_points_text(const GridPoints& points, const std::string& about);

// Writes the record whole or not at all. Throws InputFileError naming the file.
void write_filled_points(const std::string& path, const GridPoints& points,
                         const std::string& about);

// Reads a record. Throws InputFileError naming the file (and the line) when it cannot be read,
// is not a plain file, is longer than any record of the grid could be, or holds a line that is
// not a point of the grid.
GridPoints read_filled_points(const std::string& path);
