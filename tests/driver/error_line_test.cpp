// The error line of a stopped run: broken at blanks to the screen's width, never more rows than
// the screen has, and held to a stated length on standard error, however long the message.
#include <gtest/gtest.h>

#include "forecast/driver/error_line.h"

TEST(ErrorLine, IsBrokenAtBlanksToTheScreen) {
    const std::string message = "open_record_file: " + std::string(90, 'n') + ": No such file";
    // A row holds one character less than the 80 columns. The 90 letters and their colon make a
    // word of 91, cut into 79 and 12; the second piece still has room for "No such file" behind
    // it.
    const std::vector<std::string> lines = error_screen_lines(message, 80, 25);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "open_record_file:");
    EXPECT_EQ(lines[1], std::string(79, 'n')) << "a word longer than a row is cut";
    EXPECT_EQ(lines[2], std::string(11, 'n') + ": No such file");
    EXPECT_EQ(error_screen_lines("short", 80, 25), std::vector<std::string>{"short"});
}

TEST(ErrorLine, AHugeMessageKeepsToTheScreenAndAStatedLength) {
    // 100 << 20 is 104857600 letters without a blank. At 79 to a row they would need over a
    // million rows, so the 30 rows asked for must act as a hard limit.
    const std::string message =
        "read_item: KOVRA.d: item 1 (\"" + std::string(100 << 20, 'x') + "\") is not a number";
    const std::vector<std::string> lines = error_screen_lines(message, 80, 30);
    ASSERT_EQ(lines.size(), 30u);
    for (const std::string& row : lines) {
        EXPECT_LE(row.size(), 79u);
    }
    const std::string shown = standard_error_line(message);
    // The bound is a constant plus 60, whatever the message's length.
    EXPECT_LE(shown.size(), MAX_STANDARD_ERROR_LINE + 60);
    // Thirty characters reach just past the opening quote to the first x, and the eighteen checked
    // next are the whole ending, so the cut has to fall inside the long item.
    EXPECT_EQ(shown.substr(0, 30), message.substr(0, 30));
    EXPECT_EQ(shown.substr(shown.size() - 18), "\") is not a number") << "the cause is kept";
    EXPECT_NE(shown.find("characters left out"), std::string::npos);
    EXPECT_EQ(standard_error_line("short"), "short");
}

TEST(ErrorLine, AServiceOperationIsPutInWordsOfWhatWasBeingDone) {
    const struct {
        const char* service;
        const char* shown;
    } cases[] = {
        {"open_record_file: nosuch.50R: No such file or directory",
         "cannot open the input file nosuch.50R: No such file or directory"},
        {"read_item: KOVRA.d: item 4 (\"x1\") is not a number",
         "cannot read KOVRA.d: item 4 (\"x1\") is not a number"},
        {"open_text_input: num.d: No such file or directory",
         "cannot open num.d: No such file or directory (KOVRA --init DIR makes a working folder)"},
        {"load_image: map.vga: not a picture file (first byte 0x41, not 0xFD)",
         "cannot load the map picture map.vga: not a picture file (first byte 0x41, not 0xFD)"},
        {"printer_put_byte: spool file KOVRA.PRN: No space left on device",
         "cannot print to spool file KOVRA.PRN: No space left on device"},
        // not a file operation, or the name only inside the text: as it is
        {"input_text: the answer line is 300 characters long",
         "input_text: the answer line is 300 characters long"},
        {"x.50R: open_record_file: y", "x.50R: open_record_file: y"},
    };
    for (const auto& c : cases) {
        // Only the leading operation name is turned into words; the file name and the cause behind
        // it must come through unchanged. The open_text_input case also gains a hint at the end.
        EXPECT_EQ(run_error_line(c.service), c.shown);
    }
}
