// The committed data files are exactly what the tools make from the committed sources: a tool
// or design change that is not followed by regenerating data/ shows up here.
#include <gtest/gtest.h>

#include "model_grid/eta_analysis.h"
#include "tests/tools/data_test_support.h"
#include "tools/make_fonts/stroke_font_design.h"
#include "tools/make_geometry/map_design.h"

TEST(DataFiles, GeometryFileIsWhatMakeGeometryWrites) {
    EXPECT_EQ(read_whole_file(data_path("BARODATA.D")), map_design::barodata_text());
}

TEST(DataFiles, FontFilesAreWhatMakeFontsWrites) {
    EXPECT_EQ(read_whole_file(data_path("letter.d")),
              stroke_font_design::font_file_text(stroke_font_design::letter_glyphs()));
    EXPECT_EQ(read_whole_file(data_path("num.d")),
              stroke_font_design::font_file_text(stroke_font_design::digit_glyphs()));
}

TEST(DataFiles, SampleInputIsWhatMakeSampleInputWrites) {
    const EtaAnalysis eta = read_eta_analysis(
        std::string(SOURCE_ROOT) + "/tools/data_sources/analyses/eta_1995102400_grid6_500hpa.txt");
    const std::vector<uint8_t> made = input_file_bytes(input_from_eta(eta));
    const std::string committed = read_whole_file(data_path("102400Z.50R"));
    EXPECT_EQ(committed, std::string(made.begin(), made.end()));
}

TEST(DataFiles, HandOverFileNamesTheSampleWithoutAutomaticStart) {
    DataItems in("file2");
    EXPECT_EQ(in.text(), "102400Z.50R");
    EXPECT_EQ(in.number(), 0.0f);
    EXPECT_EQ(read_whole_file(data_path("file2")), "\"102400Z.50R\",0\r\n");
}
