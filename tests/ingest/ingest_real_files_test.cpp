// INGEST on the real GRIB files of data/grib/: the NAM on Lambert grid 211 and the GFS on a
// reduced grid, which both miss part of the model grid, and the Eta GRIB 1 whose predefined
// grid ecCodes cannot place.
#include <gtest/gtest.h>

#include "model_grid/filled_points.h"
#include "tests/ingest/ingest_test_files.h"
#include "tests/ingest/ingest_test_support.h"

namespace {

using namespace ingest_test;

constexpr const char* NAM = "fh.0012_tl.press_gr.awp211.grb2";
constexpr const char* GFS = "wafsgfs_L_t06z_intdsk60.grib2";
constexpr const char* ETA = "ced1.lf00.t00z.eta.grb";

TEST(IngestRealFiles, SourcesThatMissPartOfTheGridAreRefusedSayingHowManyPointsAndWhere) {
    struct Case {
        const char* file;
        const char* count;
        const char* where;
    } cases[] = {
        {NAM, "does not cover 62 of the model grid's 500 points",
         "in columns 1-22 of rows 1-4, with the north-west corner;"},
        {GFS, "does not cover 151 of the model grid's 500 points", "whole columns 1-5"},
    };
    ScratchFolder scratch("refused");
    const fs::path& folder = scratch.path;
    for (const Case& c : cases) {
        const fs::path output = folder / "out.50R";
        const IngestRun run = ingest({data_file(c.file), output.string()});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.err.find("INGEST: " + data_file(c.file) + ": the 500 hPa height"), 0u)
            << run.err;
        EXPECT_NE(run.err.find(c.count), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.where), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--extend fills them"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(fs::exists(output));
    }
}

TEST(IngestRealFiles, ExtendFillsTheMissingPointsAndWritesAWholeInputFile) {
    ScratchFolder scratch("extend");
    const fs::path& folder = scratch.path;
    for (const char* file : {NAM, GFS}) {
        const fs::path output = folder / "out.50R";
        const IngestRun run = ingest({"--extend", data_file(file), output.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(file == NAM ? "filled 62 grid points" : "filled 151 grid points"),
                  std::string::npos)
            << run.out;
        const InputFile in(output);
        ASSERT_EQ(in.bytes.size(), 16100u);
        for (int j = 1; j <= 20; ++j)
            for (int i = 1; i <= 25; ++i) {
                const float z = in.block(1, i, j);
                EXPECT_GT(z, 4700.0f) << file << " " << i << "," << j;
                EXPECT_LT(z, 6000.0f) << file << " " << i << "," << j;
                const auto p = model_point(i, j);
                EXPECT_FLOAT_EQ(in.block(21, i, j),
                                float(grid_projection::coriolis_parameter(p.lat_deg)));
                EXPECT_FLOAT_EQ(in.block(41, i, j), float(grid_projection::map_factor(p.lat_deg)));
                EXPECT_EQ(in.block(101, i, j), -99.0f);  // no analysis 12 h before
                // Both files hold the 500 hPa wind: heights in balance with it, near the
                // analysed ones and equal on the edge.
                const float balanced = in.block(121, i, j);
                EXPECT_LT(std::fabs(balanced - z), 200.0f) << file << " " << i << "," << j;
                if (i == 1 || j == 1 || i == 25 || j == 20) {
                    EXPECT_EQ(balanced, z);
                }
            }
        EXPECT_EQ(in.at(161, 1), 0.0f);
        // The points filled are recorded beside the file: the north-west corner of the NAM
        // file, the western columns of the GFS one.
        const GridPoints filled = read_filled_points((folder / "out.filled").string());
        EXPECT_EQ(point_count(filled), file == NAM ? 62 : 151);
        EXPECT_TRUE(has_point(filled, 1, file == NAM ? 1 : 10));
        EXPECT_FALSE(has_point(filled, 13, 10));
        EXPECT_NE(run.out.find("Wrote " + (folder / "out.filled").string() +
                               " (the grid points filled)\n"),
                  std::string::npos)
            << run.out;
    }
    // A source that covers the grid leaves no record, and none of an earlier run.
    const fs::path whole = folder / "whole.grib2";
    append_grib2(whole.string(), lambert_60km_grid(), "gh", 500, 20070124, 1200, wavy_height);
    ASSERT_EQ(ingest({"--extend", whole.string(), (folder / "out.50R").string()}).status, 0);
    EXPECT_FALSE(fs::exists(folder / "out.filled"));
}

TEST(IngestRealFiles, TheEtaFileOnPredefinedGridSixIsRefusedWithTheLibrarysReason) {
    ScratchFolder scratch("eta");
    const fs::path& folder = scratch.path;
    const IngestRun run = ingest({data_file(ETA), (folder / "eta.50R").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("INGEST: " + data_file(ETA) + ": ecCodes cannot"), 0u) << run.err;
    EXPECT_NE(run.err.find("grib1/grid_6.def"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("predefined grid 6, which this ecCodes does not define"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(folder / "eta.50R"));
}

TEST(IngestRealFiles, FilesTheLibrariesCannotReadAreRefusedWithTheirReason) {
    ScratchFolder scratch("unreadable");
    const fs::path& folder = scratch.path;
    // The NAM file cut in the middle of a message.
    {
        std::ifstream in(data_file(NAM), std::ios::binary);
        std::vector<char> bytes(std::istreambuf_iterator<char>(in), {});
        std::ofstream(folder / "cut.grb2", std::ios::binary).write(bytes.data(), 1000);
    }
    std::ofstream(folder / "notes.txt") << "500 hPa heights: see the GRIB file\n";
    std::ofstream(folder / "bad.nc", std::ios::binary) << "CDF\x01 not really";
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"cut.grb2",
         "GRIB message 1 is cut short: it declares 4588 bytes, the file holds 1000 from its start"},
        {"notes.txt", "is neither a GRIB nor a netCDF file"},
        {"bad.nc", "netCDF cannot open the file: "},
        {"absent.grb2", "cannot open the file"},
        {"", "is a folder, not a GRIB or netCDF file"},
    };
    for (const Case& c : cases) {
        const std::string source = (folder / c.file).string();
        const IngestRun run = ingest({source, (folder / "out.50R").string()});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.err.find("INGEST: " + source + ": " + c.reason), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(folder / "out.50R"));
}

}  // namespace
