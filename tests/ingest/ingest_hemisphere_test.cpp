// INGEST --hemisphere: the companion beside each input file, read back with the suite's reader,
// and the sources that do not cover the Northern Hemisphere refused before anything is written.
#include <gtest/gtest.h>

#include "hemisphere_file/hemisphere_file.h"
#include "ingest/source_analysis.h"
#include "tests/ingest/ingest_test_files.h"
#include "tests/ingest/ingest_test_support.h"

namespace {

using namespace ingest_test;

// A file that cannot be opened gives an empty vector, so two absent files would compare equal;
// check that the runs succeeded before comparing.
std::vector<uint8_t> bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the direct entries of the folder, subfolders included, without descending into them.
size_t files_in(const fs::path& folder) {
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Each source is converted twice, without and with --hemisphere, into separate folders. Comparing
// the two input files byte for byte shows that the option leaves them alone; the companion is then
// checked against the source as read_source decodes it.
TEST(IngestHemisphere, TheGlobalGfsFilesGiveTheirNorthernRowsAndAnUnchangedInputFile) {
    struct Case {
        // The stem is the month, day and hour of the valid time: 15 January 12 UTC gives 011512Z.
        std::string file, stem;
        int year, month, day, hour;
    };
    for (const Case& c :
         {Case{"gfs_2p5deg_2011011012_f120_500hpa.grib2", "011512Z", 2011, 1, 15, 12},
          Case{"gfs_2p5deg_2011100800_f072_500hpa.grb", "101100Z", 2011, 10, 11, 0}}) {
        SCOPED_TRACE(c.file);
        ScratchFolder folder;
        // A relative path, so the test has to run from the folder that holds data.
        const std::string source = "data/grib/global/" + c.file;
        fs::create_directory(folder.path / "plain");
        fs::create_directory(folder.path / "pair");
        ASSERT_EQ(ingest({source, (folder.path / "plain").string()}).status, 0);
        const IngestRun run = ingest({"--hemisphere", source, (folder.path / "pair").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(
            run.out.find("Wrote " + (folder.path / "pair" / (c.stem + ".hemisphere.nc")).string() +
                         " (the Northern Hemisphere on the source's regular grid of 144 x "
                         "37 points, height and wind)"),
            std::string::npos)
            << run.out;
        EXPECT_EQ(bytes_of(folder.path / "pair" / (c.stem + ".50R")),
                  bytes_of(folder.path / "plain" / (c.stem + ".50R")));

        const HemisphereAnalysis h =
            read_hemisphere_file((folder.path / "pair" / (c.stem + ".hemisphere.nc")).string());
        ASSERT_EQ(h.latitudes_deg.size(), 37u);
        ASSERT_EQ(h.longitudes_deg.size(), 144u);
        // Exact comparison works because multiples of 2.5 in this range have exact binary values.
        // Row 36 is the equator, 90 - 2.5 x 36 = 0, and column 143 is 357.5 E, so no meridian is
        // repeated.
        for (size_t j = 0; j < 37; ++j) EXPECT_EQ(h.latitudes_deg[j], 90 - 2.5 * double(j));
        for (size_t i = 0; i < 144; ++i) EXPECT_EQ(h.longitudes_deg[i], 2.5 * double(i));
        EXPECT_EQ(std::vector<int>({h.year, h.month, h.day, h.hour}),
                  std::vector<int>({c.year, c.month, c.day, c.hour}));
        // The file runs from 90 N to 90 S and from 0 east: its first 37 rows, value for value.
        const SourceContents decoded = read_source(source);
        ASSERT_EQ(decoded.analyses.size(), 1u);
        const SourceAnalysis& a = decoded.analyses[0];
        // The winds are optional in a decoded analysis and are dereferenced in the loop below.
        ASSERT_TRUE(a.u && a.v);
        ASSERT_EQ(h.u_ms.size(), 37u * 144u);
        // Values run along a row first, so k / 144 is the row: k = 145 is the second point of the
        // row at 87.5 N.
        for (size_t k = 0; k < 37 * 144; ++k) {
            ASSERT_EQ(a.height.grid->lat[k], h.latitudes_deg[k / 144]);
            // The companion's values are single precision; the decoded doubles are rounded the
            // same way, or an exact comparison would fail.
            ASSERT_EQ(h.height_m[k], double(float(a.height.values[k]))) << k;
            ASSERT_EQ(h.u_ms[k], double(float(a.u->values[k]))) << k;
            ASSERT_EQ(h.v_ms[k], double(float(a.v->values[k]))) << k;
        }
    }
}

// The source's row 0 is 90 S and its column 0 is 180 W, so the companion's first point, 90 N 0 E,
// comes from source row 36 and column 18. The time is added to the height, so swapping the two
// valid times would show as an error of 12 m.
TEST(IngestHemisphere, ASourceGivenFromTheSouthOrFromTheDateLineIsTurnedAndItsSeamDropped) {
    // Rows 90 S to 90 N, columns 180 W to 180 E (the last repeating the first), no winds, two
    // valid times: one companion each, without winds.
    ScratchFolder folder;
    NetcdfLayout layout;
    layout.lat0 = -90;
    layout.lat_step = 5;
    layout.rows = 37;
    layout.lon0 = -180;
    layout.lon_step = 10;
    // Column 36 lies at -180 + 10 x 36 = 180, the same meridian as column 0. Dropping it leaves
    // the 36 longitudes expected below.
    layout.columns = 37;
    layout.times = {0, 12};
    layout.height = [](double t, int, double lat, double lon) { return wavy_height(lat, lon) + t; };
    const std::string source = folder.file("global.nc");
    write_netcdf(source, layout);
    const IngestRun run = ingest({"--hemisphere", "--extend", source, folder.path.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& [stem, hours] : {std::pair{"012400Z", 0.0}, std::pair{"012412Z", 12.0}}) {
        const HemisphereAnalysis h =
            read_hemisphere_file(folder.file(std::string(stem) + ".hemisphere.nc"));
        ASSERT_EQ(h.latitudes_deg.size(), 19u);
        ASSERT_EQ(h.longitudes_deg.size(), 36u);
        EXPECT_EQ(h.latitudes_deg.front(), 90);
        EXPECT_EQ(h.latitudes_deg.back(), 0);
        EXPECT_EQ(h.hour, int(hours));
        EXPECT_TRUE(h.u_ms.empty() && h.v_ms.empty());
        // The tolerance leaves room for single precision, whose steps near 5500 m are about 0.0005
        // m.
        for (size_t j = 0; j < 19; ++j)
            for (size_t i = 0; i < 36; ++i)
                ASSERT_NEAR(h.height_m[j * 36 + i],
                            wavy_height(90 - 5.0 * double(j), 10.0 * double(i)) + hours, 1e-3);
    }
}

// Two sources fail by the kind of grid they are on and two by their extent. All four runs pass
// --extend, which does not lift the demand for full coverage.
TEST(IngestHemisphere, SourcesThatMissPartOfTheHemisphereAreRefusedNamingTheBandBeforeWriting) {
    ScratchFolder folder;
    const auto height = [](double, int, double lat, double lon) { return wavy_height(lat, lon); };
    NetcdfLayout band;  // 10 to 80 N, 190 to 320 E
    band.height = height;
    band.times = {0};
    write_netcdf(folder.file("band.nc"), band);
    // The last row is 12.5 + 2.5 x 31 = 90. The last column is 357.5 E, one step short of the
    // first, so the circle counts as closed and the refusal names latitudes only.
    NetcdfLayout north;  // every longitude, from 12.5 N to the pole
    north.lat0 = 12.5;
    north.lat_step = 2.5;
    north.rows = 32;
    north.lon0 = 0;
    north.lon_step = 2.5;
    north.columns = 144;
    north.height = height;
    north.times = {0};
    write_netcdf(folder.file("north.nc"), north);
    // The missing longitudes are the complement of the band: from its eastern edge, 320 E or 40 W,
    // on eastward to its western edge, 190 E or 170 W.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {data_file("fh.0012_tl.press_gr.awp211.grb2"),
         "it is on a lambert grid of 93 x 65 points, not a latitude/longitude one"},
        {data_file("wafsgfs_L_t06z_intdsk60.grib2"),
         "it is on a reduced_ll grid of 73 rows, whose rows differ in length (a reduced grid), "
         "not a regular latitude/longitude one"},
        {folder.file("band.nc"),
         "longitudes 40 W to 170 W and latitudes 0 to 10 N and latitudes 80 to 90 N are missing"},
        {folder.file("north.nc"), "latitudes 0 to 12.5 N are missing"},
    };
    fs::create_directory(folder.path / "out");
    for (const auto& [source, band_text] : cases) {
        const IngestRun run =
            ingest({"--hemisphere", "--extend", source, (folder.path / "out").string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "INGEST: " + source +
                               ": does not cover the Northern Hemisphere: " + band_text + "\n");
    }
    // Checked once after all the runs: not even an input file without its companion may be left
    // behind.
    EXPECT_EQ(files_in(folder.path / "out"), 0u);
}

// The two files stand or fall together. The companion takes its name from the output file's stem,
// so a folder of that name blocks it although the input file itself could be written.
TEST(IngestHemisphere, WhenTheCompanionCannotBeWrittenNeitherFileIsWritten) {
    ScratchFolder folder;
    fs::create_directory(folder.path / "011512Z.hemisphere.nc");  // a folder in its place
    const IngestRun run =
        ingest({"--hemisphere", "data/grib/global/gfs_2p5deg_2011011012_f120_500hpa.grib2",
                folder.file("011512Z.50R")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("011512Z.hemisphere.nc: cannot write the output file: it is a folder"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(folder.path / "011512Z.50R"));
    // The one entry left is the blocking folder, so the failed run leaves no partial or temporary
    // file either.
    EXPECT_EQ(files_in(folder.path), 1u);
}

}  // namespace
