/*
 * Keeps a set of grid points as one flag per point and carries it to and from a text record.
 * filled_points_text writes two comment lines and then the marked points; read_filled_points skips
 * comments and marks each point it parses, so a written set reads back the same. Failures of the
 * file or its content leave as InputFileError, while a point off the grid passed to add_point is a
 * logic_error of the caller.
 */
#include "model_grid/filled_points.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "model_grid/input_file.h"
#include "safe_output/safe_output.h"

namespace {

// Every point of the grid on a line of its own with a long comment is well under this.
constexpr std::uintmax_t LONGEST_RECORD_BYTES = 64 * 1024;

bool on_grid(int i, int j) {
    return i >= 1 && i <= MAX_GRID_COLUMNS && j >= 1 && j <= MAX_GRID_ROWS;
}

// Valid only for points that pass on_grid: (1, 1) gives 0 and (25, 20) gives 19 * 25 + 24 = 499,
// the last flag.
size_t index_of(int i, int j) {
    return size_t(j - 1) * MAX_GRID_COLUMNS + size_t(i - 1);
}

// The line's point, or false when it holds anything but two whole numbers of the grid.
bool parse_point(const std::string& line, int& i, int& j) {
    std::istringstream in(line);
    std::string rest;
    // The second read must find nothing. It also catches fractions: "24 3.5" yields 24 and 3 and
    // leaves ".5", so the line is refused.
    if (!(in >> i >> j) || (in >> rest))
        return false;
    return on_grid(i, j);
}

}  // namespace

bool has_point(const GridPoints& points, int i, int j) {
    // The grid test runs first and keeps index_of from being used with a point outside the array.
    return on_grid(i, j) && points.marked[index_of(i, j)];
}

void add_point(GridPoints& points, int i, int j) {
    if (!on_grid(i, j))
        throw std::logic_error("add_point: (" + std::to_string(i) + ", " + std::to_string(j) +
                               ") lies outside the model grid");
    points.marked[index_of(i, j)] = true;
}

void add_points(GridPoints& points, const GridPoints& from) {
    for (size_t k = 0; k < points.marked.size(); ++k)
        points.marked[k] = points.marked[k] || from.marked[k];
}

int point_count(const GridPoints& points) {
    int count = 0;
    for (const bool marked : points.marked) count += marked ? 1 : 0;
    return count;
}

std::string filled_points_path(const std::string& input_path) {
    return std::filesystem::path(input_path).replace_extension(".filled").string();
}

std::string filled_points_text(const GridPoints& points, const std::string& about) {
    std::string text = "# " + about +
                       ": grid points filled by harmonic extension, not taken from the source\n"
                       "# column row (columns from the west, rows from the north)\n";
    for (int j = 1; j <= MAX_GRID_ROWS; ++j) {
        for (int i = 1; i <= MAX_GRID_COLUMNS; ++i) {
            if (has_point(points, i, j))
                text += std::to_string(i) + " " + std::to_string(j) + "\n";
        }
    }
    return text;
}

void write_filled_points(const std::string& path, const GridPoints& points,
                         const std::string& about) {
    try {
        // An empty set still produces a record, holding just the comment lines.
        write_whole_file(path, filled_points_text(points, about));
    } catch (const OutputFileError& error) {
        throw InputFileError(path + ": " + error.operation + ": " + error.cause);
    }
}

GridPoints read_filled_points(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        throw InputFileError(path +
                             ": cannot open the record of filled points: " + std::strerror(errno));
    // Checked before the file is opened, because opening a named pipe for reading could wait for a
    // writer.
    if (!S_ISREG(status.st_mode))
        throw InputFileError(path + ": not a plain file: no record of filled points");
    if (std::uintmax_t(status.st_size) > LONGEST_RECORD_BYTES)
        throw InputFileError(path + ": " + std::to_string(status.st_size) +
                             " bytes, too long for a record of filled points of the " +
                             std::to_string(MAX_GRID_COLUMNS) + " x " +
                             std::to_string(MAX_GRID_ROWS) + " grid");
    std::ifstream in(path);
    if (!in)
        throw InputFileError(path +
                             ": cannot open the record of filled points: " + std::strerror(errno));
    GridPoints points;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Drops the carriage return of a CRLF line ending, so that a blank line counts as blank
        // and messages quote clean text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A comment needs its # in the first column; one after leading spaces goes on to
        // parse_point and is refused.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        int i = 0, j = 0;
        if (!parse_point(line, i, j)) {
            throw InputFileError(path + ": line " + std::to_string(number) + ": \"" + line +
                                 "\" is not a grid point (a column 1-" +
                                 std::to_string(MAX_GRID_COLUMNS) + " and a row 1-" +
                                 std::to_string(MAX_GRID_ROWS) + ", as \"24 3\")");
        }
        // parse_point has already confirmed the point is on the grid, so this cannot throw; a
        // repeated point just sets the same flag again.
        add_point(points, i, j);
    }
    // getline stops alike at the end of the file and on a read error; without this test a partly
    // read record would pass as complete.
    if (in.bad())
        throw InputFileError(path + ": cannot read the record of filled points");
    return points;
}
