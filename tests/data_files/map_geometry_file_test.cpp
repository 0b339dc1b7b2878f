// The geometry file as KOVRA and VERIFY read it: the bundled file whole, the frame cut toward
// zero, and the refusals of a grid the model cannot hold or a frame beyond screen positions,
// each naming the file and leaving no file open.
#include "forecast/data_files/map_geometry_file.h"

#include <gtest/gtest.h>

#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace {

// The bundled geometry with one line (0-based, CR LF ends) replaced.
std::string bundled_with_line(int line, const std::string& text) {
    std::string bytes = read_bytes("data/BARODATA.D");
    size_t start = 0;
    // Each pass moves start just behind the next line feed, so after `line` passes it stands on
    // the first character of the wanted line. The line has to exist: a failed find returns npos,
    // and adding 1 wraps that to 0, the top of the file.
    for (int n = 0; n < line; ++n) start = bytes.find('\n', start) + 1;
    // Stopping at the carriage return keeps the CR LF pair, so only the text changes and the lines
    // after it keep their numbers.
    const size_t end = bytes.find('\r', start);
    return bytes.replace(start, end - start, text);
}

constexpr int GRID_SIZE_LINE = 1;
constexpr int OFFSETS_LINE = 6;

}  // namespace

TEST(MapGeometryFile, ReadsTheBundledGeometry) {
    FileTable files;
    const MapGeometry g = read_map_geometry(files, "data/BARODATA.D");
    EXPECT_TRUE(files.open.empty());
    EXPECT_EQ(g.grid_columns, 25);
    EXPECT_EQ(g.grid_rows, 20);
    EXPECT_EQ(g.frame_x1, 100);
    EXPECT_EQ(g.frame_y1, 50);
    EXPECT_EQ(g.frame_x2, 532);
    EXPECT_EQ(g.frame_y2, 392);
    // The coordinate arrays are read from index 1. The 25 columns span 432 units in 24 steps and
    // the 20 rows 342 units in 19, so both spacings are 18.
    EXPECT_EQ(g.grid_x[1], 100.0f);
    EXPECT_EQ(g.grid_x[25], 532.0f);
    EXPECT_EQ(g.grid_y[1], 50.0f);
    EXPECT_EQ(g.grid_y[20], 392.0f);
}

TEST(MapGeometryFile, CutsTheFrameTowardZero) {
    ScratchFolder folder;
    // The first two numbers shift the frame and the third scales it. The left edge becomes 100 -
    // 100.5 = -0.5, where rounding down would give -1 instead of 0.
    folder.write("BARODATA.D", bundled_with_line(OFFSETS_LINE, "-100.5,0.5,1"));
    FileTable files;
    const MapGeometry g = read_map_geometry(files, folder.file("BARODATA.D"));
    EXPECT_EQ(g.frame_x1, 0);  // -0.5
    EXPECT_EQ(g.frame_y1, 50);
    EXPECT_EQ(g.frame_x2, 431);  // 431.5
    EXPECT_EQ(g.frame_y2, 392);
}

TEST(MapGeometryFile, RefusesWhatThePlotsOrTheModelCannotTake) {
    const struct {
        int line;
        const char* text;
        const char* message;
    } cases[] = {
        {GRID_SIZE_LINE, "25.5,20",
         "BARODATA.D: grid size 25.5 x 20: the number of columns is not a whole number the model "
         "grid can hold"},
        {GRID_SIZE_LINE, "25,1e9",
         "BARODATA.D: grid size 25 x 1e+09: the number of rows is not a whole number the model "
         "grid can hold"},
        {GRID_SIZE_LINE, "9,20",
         "BARODATA.D: grid size 9 x 20: the model grid holds 10 to 25 columns and 10 to 20 rows"},
        {GRID_SIZE_LINE, "26,20",
         "BARODATA.D: grid size 26 x 20: the model grid holds 10 to 25 columns and 10 to 20 "
         "rows"},
        {OFFSETS_LINE, "0,0,100",
         "BARODATA.D: the map frame's right edge is 53200 world units, beyond the 32767 a screen "
         "position can hold"},
    };
    // The sizes 9 and 26 lie one step outside the limits of 10 and 25. The last case scales the
    // right edge: 532 * 100 = 53200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchFolder folder;
        folder.write("BARODATA.D", bundled_with_line(c.line, c.text));
        FileTable files;
        expect_error<ServiceError>([&] { read_map_geometry(files, folder.file("BARODATA.D")); },
                                   c.message);
        // The read has left by an exception here, so this proves that the failing path closes the
        // file too.
        EXPECT_TRUE(files.open.empty());
    }
}
