#include <gtest/gtest.h>

#include "forecast/model/grid.h"
#include "forecast/model/initial_state.h"

TEST(ModelInitialState, PackedAnalysisParameters) {
    ModelGrid grid;
    const struct {
        float packed, c, gain;
    } cases[] = {{3.5f, 3.0f, 0.5f}, {2.99f, 2.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {4.3f, 4.0f, 0.3f}};
    for (const auto& c : cases) {
        grid.analysis_parameters = c.packed;
        unpack_analysis_parameters(grid);
        EXPECT_EQ(grid.analysis_c, c.c) << c.packed;
        EXPECT_FLOAT_EQ(grid.analysis_gain, c.gain) << c.packed;
    }
}

TEST(ModelUnusableHeightsMessage, BothLinesFitTheScreenFromColumn10) {
    // Row 10 and row 11 from column 10: 71 columns, whatever the file's name.
    const std::string names[] = {"0315.50R", "a-rather-long-name-of-an-input.50R",
                                 "/home/forecaster/analyses/2026/february/020600Z.50R",
                                 std::string(90, 'x') + ".50R"};
    for (const std::string& name : names) {
        for (float source : {0.0f, 1.0f}) {
            const UnusableHeightsMessage m = unusable_heights_message(source, name);
            EXPECT_LE(m.first_line.size(), 71u) << m.first_line;
            EXPECT_LE(m.second_line.size(), 71u) << m.second_line;
        }
    }
    EXPECT_EQ(unusable_heights_message(0, "/home/forecaster/analyses/2026/february/020600Z.50R")
                  .first_line,
              " Height Analysis of 020600Z.50R: Missing or Bad Heights !!");
    const std::string cut = unusable_heights_message(0, std::string(90, 'x') + ".50R").first_line;
    EXPECT_EQ(cut.substr(0, 23), " Height Analysis of ...");
    EXPECT_EQ(cut.size(), 71u);
}
