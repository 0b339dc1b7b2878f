// The gridded analysis reader refuses text it cannot use, naming the file and the line.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "model_grid/eta_analysis.h"
#include "tests/support/scratch_folder.h"

TEST(EtaAnalysis, ReaderRefusesBrokenText) {
    const ScratchFolder scratch;
    const std::string path = scratch.file("eta_analysis_test.txt");
    {
        std::ofstream out(path);
        out << "# header\n1 1 7.6 -133.4 5835 2.95\n2 1 8.1 -132.5\n";
    }
    try {
        read_eta_analysis(path);
        FAIL() << "a line of four numbers was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(":3: expected six numbers"), std::string::npos)
            << e.what();
    }
    {
        // Opening the stream again empties the file, and the closing brace flushes it before the
        // reader opens it. The line itself is valid; only the number of points is wrong.
        std::ofstream out(path);
        out << "1 1 7.6 -133.4 5835 2.95\n";
    }
    EXPECT_THROW(read_eta_analysis(path), std::runtime_error);  // 1 point of 2385
    EXPECT_THROW(read_eta_analysis(path + ".missing"), std::runtime_error);
}
