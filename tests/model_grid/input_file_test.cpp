// The input file's one reader and one writer: the record layout byte by byte, a file read back
// as written, refusals that name the file, a write that leaves nothing half-made, and a grid
// placed elsewhere on the projection.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "model_grid/input_file.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Records and columns count from 1. A record is 25 floats of 4 bytes, so record 20, column 25
// starts at byte 19 * 100 + 24 * 4 = 1996. The bytes are joined lowest first by shifts, which
// checks the file's byte order whatever the machine's own order is.
float value_at(const std::vector<uint8_t>& bytes, int record, int i) {
    const size_t at = size_t(record - 1) * 100 + size_t(i - 1) * 4;
    const uint32_t bits = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                          uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Every block a different value at every point, so a field in the wrong block or a point in
// the wrong place shows.
ModelInput numbered_input() {
    ModelInput input;
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            // Unique for each point because a column number stays below 100: (25, 20) gives 2025,
            // and its analysis height is 7025.
            const float point = float(100 * j + i);
            input.height_analysis(i, j) = 5000.0f + point;
            input.coriolis(i, j) = point * 1e-7f;
            input.map_factor(i, j) = 1.0f + point * 1e-5f;
            input.initial_height_change(i, j) = -point;
            input.balance_heights(i, j) = 6000.0f + point;
        }
    }
    input.analysis_parameters = 5.3f;
    return input;
}

// Compares exactly, as the file stores the floats' own bits. A failing ASSERT leaves only this
// helper; the calling test continues.
void expect_same(const ModelInput& a, const ModelInput& b) {
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            ASSERT_EQ(a.height_analysis(i, j), b.height_analysis(i, j)) << i << "," << j;
            ASSERT_EQ(a.coriolis(i, j), b.coriolis(i, j)) << i << "," << j;
            ASSERT_EQ(a.map_factor(i, j), b.map_factor(i, j)) << i << "," << j;
            ASSERT_EQ(a.initial_height_change(i, j), b.initial_height_change(i, j));
            ASSERT_EQ(a.balance_heights(i, j), b.balance_heights(i, j)) << i << "," << j;
        }
    }
    EXPECT_EQ(a.analysis_parameters, b.analysis_parameters);
}

class InputFile : public ::testing::Test {
  protected:
    // Declared before folder, which refers to a member of it; members are constructed in the order
    // of declaration.
    ScratchFolder scratch;
    const fs::path& folder = scratch.path;

    std::string path(const std::string& name) const { return (folder / name).string(); }

    void write_bytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file when the helper returns.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

TEST(InputFileLayout, BlocksLieInTheirRecordsRowByRow) {
    const std::vector<uint8_t> bytes = input_file_bytes(numbered_input());
    // 161 records of 100 bytes.
    ASSERT_EQ(bytes.size(), 16100u);
    EXPECT_EQ(value_at(bytes, 1, 1), 5101.0f);    // row 1, column 1
    EXPECT_EQ(value_at(bytes, 20, 25), 7025.0f);  // row 20, column 25
    // The second block starts at record 21, so record 23 is its row 3, and column 4 there is point
    // 304.
    EXPECT_EQ(value_at(bytes, 23, 4), 304 * 1e-7f);
    EXPECT_EQ(value_at(bytes, 41, 2), 1.0f + 102 * 1e-5f);
    // The fourth filled block starts at record 101; six records further is row 7, where column 9
    // holds -709.
    EXPECT_EQ(value_at(bytes, 101 + 6, 9), -709.0f);
    EXPECT_EQ(value_at(bytes, 140, 25), 8025.0f);
    EXPECT_EQ(value_at(bytes, 161, 1), 5.3f);
    // The unused blocks and the rest of record 161 are zero.
    for (int record : {61, 80, 100, 141, 160}) {
        for (int i = 1; i <= 25; ++i) ASSERT_EQ(value_at(bytes, record, i), 0.0f) << record;
    }
    for (int i = 2; i <= 25; ++i) EXPECT_EQ(value_at(bytes, 161, i), 0.0f);
}

TEST_F(InputFile, ReadsBackWhatWasWritten) {
    write_input_file(path("0315.50R"), numbered_input());
    expect_same(read_input_file(path("0315.50R")), numbered_input());
    // Records after 161 are not part of the layout.
    std::vector<uint8_t> longer = input_file_bytes(numbered_input());
    // Two and a half records more, so the extra bytes do not end on a record boundary either.
    longer.resize(longer.size() + 250, 0xAB);
    write_bytes("longer.50R", longer);
    expect_same(read_input_file(path("longer.50R")), numbered_input());
}

TEST_F(InputFile, RefusalsNameTheFileAndTheCause) {
    std::vector<uint8_t> short_file = input_file_bytes(numbered_input());
    // One byte short of record 161. Only whole records count, so the message speaks of 160.
    short_file.resize(160 * 100 + 99);
    write_bytes("short.50R", short_file);
    // On Linux a folder can be opened for reading and fails only at the first read, hence a
    // message about reading rather than opening.
    fs::create_directories(folder / "folder.50R");
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"missing.50R", ": cannot open the input file: No such file or directory"},
        {"short.50R", ": holds 160 records, an input file needs 161"},
        {"folder.50R", ": cannot read the input file: Is a directory"},
    };
    for (const auto& c : cases) {
        expect_error<InputFileError>([&] { read_input_file(path(c.name)); },
                                     path(c.name) + c.message);
    }
}

TEST_F(InputFile, AFailedWriteLeavesNoFileBehind) {
    const std::string target = (folder / "no-such-folder" / "0315.50R").string();
    expect_error<InputFileError>(
        [&] { write_input_file(target, numbered_input()); },
        target + ": cannot create the output file: No such file or directory");
    // Over an existing file: the new contents replace it whole, and no temporary remains.
    write_bytes("0315.50R", std::vector<uint8_t>(10, 1));
    // The file held 10 bytes, so a size of 16100 shows that nothing of it limits or lengthens the
    // new contents.
    write_input_file(path("0315.50R"), numbered_input());
    EXPECT_EQ(fs::file_size(folder / "0315.50R"), 16100u);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    // The iterator leaves out the dot entries, so the one entry is the written file. A
    // no-such-folder created by the failed write would be counted here too.
    EXPECT_EQ(entries, 1);
}

TEST_F(InputFile, ALinkIsFollowedAndSpecialFilesAreRefused) {
    fs::create_directories(folder / "store");
    write_bytes("store/0315.50R", std::vector<uint8_t>(10, 1));
    // A relative link target is resolved from the folder that holds the link, so this one leads to
    // store/0315.50R in the scratch folder.
    fs::create_symlink("store/0315.50R", folder / "link.50R");
    write_input_file(path("link.50R"), numbered_input());
    // Replacing the name itself would have turned the link into a regular file and left the ten
    // old bytes in store.
    EXPECT_TRUE(fs::is_symlink(folder / "link.50R"));
    expect_same(read_input_file(path("store/0315.50R")), numbered_input());

    // An ordinary open of a FIFO for writing waits until a reader appears, so the file type has to
    // be checked first or the test would hang.
    ASSERT_EQ(mkfifo(path("fifo.50R").c_str(), 0600), 0);
    expect_error<InputFileError>(
        [&] { write_input_file(path("fifo.50R"), numbered_input()); },
        path("fifo.50R") + ": cannot write the output file: it is a FIFO, not a regular file");
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.50R"));
    expect_error<InputFileError>([&] { write_input_file(path("store"), numbered_input()); },
                                 path("store") + ": cannot write the output file: it is a folder");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    // The iterator does not descend, so store counts as one entry whatever it holds.
    EXPECT_EQ(entries, 3);  // store, link.50R, fifo.50R: no temporary file
}

TEST(InputFileProjection, FieldsFollowTheGridsPlacement) {
    const ModelInput kovra = projection_input();
    // KOVRA's grid: the projection's values at each point's latitude, no data elsewhere.
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            ASSERT_EQ(kovra.height_analysis(i, j), MISSING_VALUE);
            ASSERT_EQ(kovra.initial_height_change(i, j), MISSING_VALUE);
            ASSERT_EQ(kovra.balance_heights(i, j), MISSING_VALUE);
            const double lat = grid_projection::grid_to_latlon({double(i), double(j)}).lat_deg;
            // The same double calculation rounded once to float, so the values must match exactly.
            ASSERT_EQ(kovra.coriolis(i, j), float(grid_projection::coriolis_parameter(lat)));
            ASSERT_EQ(kovra.map_factor(i, j), float(grid_projection::map_factor(lat)));
        }
    }
    // The same grid with the pole at (10, -11): a point lies where the model grid's point
    // three columns east and three rows south lies.
    const grid_projection::GridPlacement elsewhere{10.0, -11.0};
    const ModelInput moved = projection_input(elsewhere);
    // Only the offset from the pole matters: (4, 4) lies 6 columns left of and 15 rows below (10,
    // -11), just as (7, 7) does from the default pole at (13, -8). The offsets are whole numbers,
    // so the results are equal to the last bit.
    EXPECT_EQ(moved.coriolis(4, 4), kovra.coriolis(7, 7));
    EXPECT_EQ(moved.map_factor(10, 17), kovra.map_factor(13, 20));
    const grid_projection::GridPoint pole = grid_projection::latlon_to_grid({90, 0}, elsewhere);
    EXPECT_NEAR(pole.i, 10.0, 1e-12);
    EXPECT_NEAR(pole.j, -11.0, 1e-12);
    // The placement must be passed here as well; without it (4, 4) would be taken as a point of
    // the default grid.
    const grid_projection::LatLon a = grid_projection::grid_to_latlon({4, 4}, elsewhere);
    const grid_projection::LatLon b = grid_projection::grid_to_latlon({7, 7});
    EXPECT_NEAR(a.lat_deg, b.lat_deg, 1e-12);
    EXPECT_NEAR(a.lon_deg, b.lon_deg, 1e-12);
}

}  // namespace
