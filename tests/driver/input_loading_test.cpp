// The input file's records read into the model's initial state, as a run loads them: the
// fields where the model uses them, the checks of the heights as they are read, the balance
// block, and the refusals of a short file and of settings the model does not take.
#include "forecast/driver/input_loading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "forecast/services/files.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_input.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder, grid, log and input. A test changes input or settings first and
// then calls load(), which writes the file from them. The folder member refers into scratch, so
// scratch must stay declared before it.
class LoadModelFields : public ::testing::Test {
  protected:
    ScratchFolder scratch;
    const fs::path& folder = scratch.path;
    FileTable files;
    ModelGrid grid;
    RunSettings settings = ordinary_settings();
    DisplayLog log;
    ModelInput input = wave_input();

    void SetUp() override { files.directory = folder.string(); }
    void TearDown() override { close_all_files(files); }

    // Writes the input as "0315.50R" and loads it.
    ModelStatus load(int records = 161, const std::vector<uint8_t>* bytes = nullptr) {
        // Bytes given by the test replace the ones made from input, and the record count is then
        // not used.
        const auto data = bytes ? *bytes : input_file_bytes(input, records);
        // The stream is a temporary that closes at the end of the statement, so the whole file is
        // on disk before it is opened below.
        std::ofstream(folder / "0315.50R", std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        const int file = open_record_file(files, "0315.50R", INPUT_RECORD_LENGTH);
        return load_model_fields(grid, settings, files, file, recording_display(log));
    }
};

TEST_F(LoadModelFields, LoadsTheFieldsAsTheRunUsesThem) {
    input.initial_height_change(3, 4) = 24.0f;
    input.initial_height_change(5, 6) = -12.0f;
    ASSERT_EQ(load(), ModelStatus::ok);
    EXPECT_TRUE(log.events.empty());
    // This is 254000 squared.
    EXPECT_EQ(grid.grid_spacing_squared, 64516000000.0);
    // The expected values come from the model tests' own way of loading the same input, so the
    // file path must agree with it to the last bit. All three time levels must start from the one
    // analysis.
    ModelGrid expected;
    load_input(expected, input);
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 20; ++j) {
            for (int level = 1; level <= 3; ++level) {
                ASSERT_EQ(grid.geopotential[level](i, j), expected.geopotential[1](i, j));
            }
            ASSERT_EQ(grid.previous_height(i, j), input.height_analysis(i, j));
            ASSERT_EQ(grid.coriolis(i, j), input.coriolis(i, j));
            ASSERT_EQ(grid.map_factor(i, j), input.map_factor(i, j));
            ASSERT_EQ(grid.geopotential_tendency(i, j), expected.geopotential_tendency(i, j));
        }
    }
    // The first guess of the tendency is the height change divided by 43200 seconds: 24 / 43200 is
    // about 0.00056.
    EXPECT_EQ(grid.geopotential_tendency(3, 4), float(24.0 / 43200.0));
    EXPECT_EQ(grid.geopotential_tendency(4, 4), 0.0f) << "a missing change gives no first guess";
    EXPECT_EQ(grid.mean_coriolis, expected.mean_coriolis);
    EXPECT_EQ(grid.analysis_c, 3.0f);
    EXPECT_EQ(grid.analysis_gain, 0.5f);
}

TEST_F(LoadModelFields, MeanCoriolisIsTakenOverTheActiveGrid) {
    grid.grid_columns = 12;
    grid.grid_rows = 10;
    ASSERT_EQ(load(), ModelStatus::ok);
    float sum = 0.0f;
    for (int j = 1; j <= 10; ++j) {
        // The sum is rounded to float after each addition and runs along i inside j. The
        // comparison below is exact, so another order or precision could change the last digit.
        for (int i = 1; i <= 12; ++i) sum = float(double(sum) + input.coriolis(i, j));
    }
    EXPECT_EQ(grid.mean_coriolis, float(double(sum) / 120.0));
    EXPECT_EQ(grid.coriolis(25, 20), input.coriolis(25, 20)) << "blocks are read in full";
}

// Heights from 2500 to 7000 are accepted, both ends included. NaN needs a case of its own because
// every ordered comparison with it is false, so a check for "too low or too high" would let it
// through.
TEST_F(LoadModelFields, HeightAtTheLimitsAndMissingHeights) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int i, j;
        float height;
        bool accepted;
    } cases[] = {{7, 7, 2500.0f, true},
                 {7, 7, 2499.9f, false},
                 {25, 20, -99.0f, false},
                 {1, 1, 0.0f, false},
                 {9, 3, nan, false},
                 {4, 4, 7000.0f, true},
                 {4, 4, 7000.5f, false},
                 {13, 10, 1e30f, false},
                 {13, 10, -1e30f, false},
                 {2, 19, std::numeric_limits<float>::infinity(), false},
                 {2, 19, -std::numeric_limits<float>::infinity(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " at " + std::to_string(c.i) + "," +
                     std::to_string(c.j));
        // The cases share one fixture. Without a fresh grid and log, the checks for zeros and for
        // a single event would see what the case before left behind.
        close_all_files(files);
        grid = ModelGrid{};
        log = DisplayLog{};
        input = wave_input();
        input.height_analysis(c.i, c.j) = c.height;
        const ModelStatus status = load();
        if (c.accepted) {
            EXPECT_EQ(status, ModelStatus::ok);
            EXPECT_TRUE(log.events.empty());
            continue;
        }
        EXPECT_EQ(status, ModelStatus::unusable_heights);
        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_EQ(log.events[0],
                  "unusable: Height Analysis of 0315.50R: Missing or Bad Heights !!| "
                  "Check the file, or run 'KOVRA' using Balance Approximation option ");
        // Nothing after the bad value was read, and no geopotential was formed.
        EXPECT_EQ(grid.geopotential[LEVEL_CURRENT](1, 1), 0.0f);
        EXPECT_EQ(grid.coriolis(5, 5), 0.0f);
        // Points are read with i running fastest, so the next one in the row must still be zero.
        // At i = 25 the row has no next point.
        if (c.i < 25) {
            EXPECT_EQ(grid.analysis_height(c.i + 1, c.j), 0.0f);
        }
    }
}

TEST_F(LoadModelFields, BalanceBlockIsReadWhenChosen) {
    settings.initial_field_source = 1.0f;
    // A record is 100 bytes, one row of 25 four-byte values, so the first 2000 bytes are records 1
    // to 20.
    auto bytes = input_file_bytes(input, 161);
    // Records 1-20 hold nothing usable; records 121-140 hold the heights.
    for (size_t b = 0; b < 2000; ++b) bytes[b] = 0;
    ASSERT_EQ(load(161, &bytes), ModelStatus::ok);
    EXPECT_EQ(grid.first_height_record, 121);
    EXPECT_EQ(grid.previous_height(10, 10), input.height_analysis(10, 10));

    close_all_files(files);
    grid = ModelGrid{};
    bytes = input_file_bytes(input, 161);
    // Record 121 starts at byte 120 x 100 = 12000, and its block of 20 records ends at 14000. Now
    // the block that was chosen is the unusable one, and the message points to the other choice.
    for (size_t b = 12000; b < 14000; ++b) bytes[b] = 0;
    EXPECT_EQ(load(161, &bytes), ModelStatus::unusable_heights);
    EXPECT_EQ(log.events.back(),
              "unusable: Data from Balance Approximation Not Available !!| Run program "
              "'Balance' or run 'KOVRA' using Height Analysis option ");
}

// A file of the wrong length throws, while unusable heights and refused settings come back as a
// status. The count is checked before the grid is touched.
TEST_F(LoadModelFields, ShortFileIsRefusedNamingItsRecordCount) {
    expect_error<ServiceError>(
        [&] { load(160); },
        "0315.50R holds 160 records; a KOVRA input file has 161 (make one with ANALYZE or "
        "INGEST)");
    EXPECT_EQ(grid.grid_spacing_squared, 0.0) << "nothing was set";
}

// The file itself is good here, so a height of zero shows that the settings are checked before the
// records are read.
TEST_F(LoadModelFields, RefusedSettingsReadNothing) {
    settings.initial_field_source = 2.0f;
    EXPECT_EQ(load(), ModelStatus::settings_refused);
    EXPECT_EQ(grid.previous_height(1, 1), 0.0f);
}

}  // namespace
