// The committed data files are exactly what the tools make from the committed sources: a tool
// or design change that is not followed by regenerating data/ shows up here.
#include <gtest/gtest.h>

#include "data_test_support.h"
#include "map_design.h"
#include "sample_input.h"
#include "stroke_font_design.h"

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
    const std::vector<uint8_t> made = model_input_bytes(sample_from_eta(eta));
    const std::string committed = read_whole_file(data_path("102400Z.50R"));
    EXPECT_EQ(committed, std::string(made.begin(), made.end()));
}

TEST(DataFiles, HandOverFileNamesTheSampleWithoutAutomaticStart) {
    DataItems in("file2");
    EXPECT_EQ(in.text(), "102400Z.50R");
    EXPECT_EQ(in.number(), 0.0f);
    EXPECT_EQ(read_whole_file(data_path("file2")), "\"102400Z.50R\",0\r\n");
}

TEST(DataFiles, EtaReaderRefusesBrokenText) {
    const std::string path = std::string(BUILD_ROOT) + "/data_files_test_eta.txt";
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
        std::ofstream out(path);
        out << "1 1 7.6 -133.4 5835 2.95\n";
    }
    EXPECT_THROW(read_eta_analysis(path), std::runtime_error);  // 1 point of 2385
    EXPECT_THROW(read_eta_analysis(path + ".missing"), std::runtime_error);
}
