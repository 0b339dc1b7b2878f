// The record of an input file's filled points: written and read back, and refused, naming the
// file and the line, when it holds anything but points of the grid.
#include <gtest/gtest.h>

#include <filesystem>

#include "model_grid/filled_points.h"
#include "model_grid/input_file.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(FilledPoints, TheRecordLiesBesideTheInputFileAndReadsBackAsWritten) {
    EXPECT_EQ(filled_points_path("out/012412Z.50R"), "out/012412Z.filled");
    ScratchFolder dir;
    GridPoints points;
    add_point(points, 1, 1);
    add_point(points, 25, 20);
    add_point(points, 24, 3);
    const std::string record = dir.file("012412Z.filled");
    write_filled_points(record, points, "012412Z.50R");
    EXPECT_EQ(dir.read("012412Z.filled"),
              "# 012412Z.50R: grid points filled by harmonic extension, not taken from the source\n"
              "# column row (columns from the west, rows from the north)\n"
              "1 1\n24 3\n25 20\n");
    const GridPoints back = read_filled_points(record);
    EXPECT_EQ(back.marked, points.marked);
    EXPECT_EQ(point_count(back), 3);
    EXPECT_FALSE(has_point(back, 26, 20));  // outside the grid: no point of it

    // Blank lines, CR LF line ends and spaces around the numbers are read as well.
    dir.write("dos.filled", "# points\r\n\r\n  24 3 \r\n");
    EXPECT_EQ(point_count(read_filled_points(dir.file("dos.filled"))), 1);
}

TEST(FilledPoints, ARecordThatIsNotOneOfGridPointsIsRefusedNamingItsLine) {
    ScratchFolder dir;
    struct Case {
        const char* text;
        int line;
        const char* shown;  // the line as the message quotes it
    } cases[] = {
        {"1 1\n26 1\n", 2, "26 1"},  {"0 5\n", 1, "0 5"},
        {"3 21\n", 1, "3 21"},       {"24 3 7\n", 1, "24 3 7"},
        {"# points\n24\n", 2, "24"}, {"twenty-four three\n", 1, "twenty-four three"},
        {"2.5 3\n", 1, "2.5 3"},     {"-1 3\n", 1, "-1 3"},
    };
    const std::string record = dir.file("bad.filled");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dir.write("bad.filled", c.text);
        expect_error<InputFileError>([&] { read_filled_points(record); },
                                     record + ": line " + std::to_string(c.line) + ": \"" +
                                         c.shown +
                                         "\" is not a grid point (a column 1-25 and a row "
                                         "1-20, as \"24 3\")");
    }
    dir.write("long.filled", std::string(70000, '#'));
    expect_error<InputFileError>(
        [&] { read_filled_points(dir.file("long.filled")); },
        dir.file("long.filled") +
            ": 70000 bytes, too long for a record of filled points of the 25 x 20 grid");
    fs::create_directory(dir.path / "folder.filled");
    expect_error<InputFileError>(
        [&] { read_filled_points(dir.file("folder.filled")); },
        dir.file("folder.filled") + ": not a plain file: no record of filled points");
}

}  // namespace
