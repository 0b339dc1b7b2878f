// The progress line on a terminal: rewritten in place, and wiped before a warning or an error
// so that neither is written onto the end of it.
#include <gtest/gtest.h>

#include <sstream>

#include "verification/progress_line.h"

namespace {

TEST(VerifyProgressLine, IsWipedBeforeALineAndCoversALongerOne) {
    ProgressLine progress{true};
    std::ostringstream out;
    show_progress(progress, out, "VERIFY: forecast 9 of 10 (010100Z)");
    show_progress(progress, out, "VERIFY: forecast 10 of 10 (010112Z)");
    write_line_after_progress(progress, out, "VERIFY: a: warning: w");
    show_progress(progress, out, "short");
    show_progress(progress, out, "s");
    clear_progress(progress, out);
    clear_progress(progress, out);  // nothing left to wipe
    write_line_after_progress(progress, out, "VERIFY: b: refused");
    EXPECT_EQ(out.str(),
              "\rVERIFY: forecast 9 of 10 (010100Z)"
              "\rVERIFY: forecast 10 of 10 (010112Z)"
              "\r" +
                  std::string(35, ' ') +
                  "\rVERIFY: a: warning: w\n"
                  "\rshort\rs    \r     \rVERIFY: b: refused\n");
}

TEST(VerifyProgressLine, IsNotWrittenWhereTheOutputIsNoTerminal) {
    ProgressLine progress{false};
    std::ostringstream out;
    show_progress(progress, out, "VERIFY: forecast 1 of 1 (010100Z)");
    write_line_after_progress(progress, out, "VERIFY: a: warning: w");
    clear_progress(progress, out);
    EXPECT_EQ(out.str(), "VERIFY: a: warning: w\n");
}

}  // namespace
