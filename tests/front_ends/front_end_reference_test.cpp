// The reference-picture helper: a missing reference is written and fails, a mismatch writes the
// ACTUAL picture and names the first differing pixel, a match removes a stale ACTUAL picture.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "forecast/front_ends/png_image.h"
#include "tests/support/png_reader/png_reader.h"
#include "tests/support/reference_image.h"
#include "tests/support/scratch_folder.h"

namespace {

// Each test runs the comparison helper several times on one stem, and the files left by one call
// decide what the next one does, so the order of the calls matters. The stem says where the files
// lie, while the "shown/" name appears only in messages. Expected failures are caught by
// EXPECT_NONFATAL_FAILURE, which wants exactly one non-fatal failure containing the given text;
// calls outside it must pass.
Framebuffer small_screen() {
    Framebuffer screen{16, 8, std::vector<uint8_t>(128, 0)};
    screen.at(3, 2) = 12;
    return screen;
}

}  // namespace

TEST(FrontEndReference, MissingReferenceIsWrittenAndFails) {
    const ScratchFolder scratch;
    const std::string stem = scratch.file("missing");
    EXPECT_NONFATAL_FAILURE(expect_matches_picture_file(small_screen(), stem, "shown/missing"),
                            "no reference picture shown/missing.png: it has been written");
    Framebuffer written;
    ASSERT_TRUE(read_indexed_png(stem + ".png", written, nullptr));
    EXPECT_EQ(written.pixels, small_screen().pixels);
    expect_matches_picture_file(small_screen(), stem, "shown/missing");  // now it passes
}

TEST(FrontEndReference, MismatchWritesActualAndNamesFirstPixel) {
    const ScratchFolder scratch;
    const std::string stem = scratch.file("mismatch");
    ASSERT_TRUE(write_indexed_png(stem + ".png", small_screen(), nullptr));
    Framebuffer changed = small_screen();
    // Two pixels now differ, 12 to 0 at (3, 2) and 0 to 7 at (9, 5), so the message must count
    // both but describe the upper one.
    changed.at(3, 2) = 0;
    changed.at(9, 5) = 7;
    EXPECT_NONFATAL_FAILURE(
        expect_matches_picture_file(changed, stem, "shown/mismatch"),
        "shown/mismatch.png: 2 pixels differ, first at (3, 2): colour 0, reference 12; this "
        "run's picture is shown/mismatch-ACTUAL.png");
    Framebuffer actual;
    ASSERT_TRUE(read_indexed_png(stem + "-ACTUAL.png", actual, nullptr));
    EXPECT_EQ(actual.pixels, changed.pixels);

    // The reference must have survived the mismatch unchanged for this call to pass.
    expect_matches_picture_file(small_screen(), stem, "shown/mismatch");
    EXPECT_FALSE(std::filesystem::exists(stem + "-ACTUAL.png"));

    // 32 x 8 = 256 pixels: a different size is reported as such, not as a count of differing
    // pixels.
    Framebuffer wider{32, 8, std::vector<uint8_t>(256, 0)};
    EXPECT_NONFATAL_FAILURE(expect_matches_picture_file(wider, stem, "shown/mismatch"),
                            "the screen is 32 x 8, the reference 16 x 8");
}

TEST(FrontEndReference, TextScreenComparisonNamesTheRow) {
    const ScratchFolder scratch;
    const std::string stem = scratch.file("text");
    TextScreen text;
    text.rows = 3;
    text.columns = 10;
    text.cells.assign(30, TextCell{});
    // With 10 columns, cell 10 starts the second row, so the reference reads "Hi" between two
    // empty rows.
    text.cells[10].ch = 'H';
    text.cells[11].ch = 'i';
    EXPECT_NONFATAL_FAILURE(expect_text_matches_file(text, stem, "shown/text"),
                            "no reference text shown/text.txt");
    expect_text_matches_file(text, stem, "shown/text");
    // Cell 21 is row index 2, column 1, reported as row 3 because the message counts from 1. The
    // blank before the x is kept, while blanks at the end of a row are dropped.
    text.cells[21].ch = 'x';
    EXPECT_NONFATAL_FAILURE(expect_text_matches_file(text, stem, "shown/text"),
                            "row 3 is \" x\", the reference \"\"");
    EXPECT_TRUE(std::filesystem::exists(stem + "-ACTUAL.txt"));
}
