// An analytic 500 hPa field written as GRIB 2 with ecCodes on the grid shapes INGEST reads,
// and read back onto the model grid: the interpolation error stays within what the method
// promises (third-order convolution; on these grids and this field, centimetres).
#include <gtest/gtest.h>

#include "tests/ingest/ingest_test_files.h"
#include "tests/ingest/ingest_test_support.h"

namespace {

using namespace ingest_test;

GribGrid regular(double step) {
    const long ni = std::lround(140 / step) + 1, nj = std::lround(70 / step) + 1;
    return {"regular_ll_pl_grib2",
            {{"latitudeOfFirstGridPointInDegrees", 80},
             {"longitudeOfFirstGridPointInDegrees", 180},
             {"latitudeOfLastGridPointInDegrees", 10},
             {"longitudeOfLastGridPointInDegrees", 320},
             {"iDirectionIncrementInDegrees", step},
             {"jDirectionIncrementInDegrees", step}},
            {{"Ni", ni}, {"Nj", nj}, {"jScansPositively", 0}},
            ni * nj};
}

GribGrid polar_stereographic() {
    // 100 km, true at 60 N, oriented 105 W, like NCEP's polar grids: rows from the south
    // (ecCodes 2.28 places the points of a polar stereographic grid scanned from the north as
    // if it were scanned from the south).
    return {"polar_stereographic_pl_grib2",
            {{"latitudeOfFirstGridPointInDegrees", 8},
             {"longitudeOfFirstGridPointInDegrees", 220},
             {"LaDInDegrees", 60},
             {"orientationOfTheGridInDegrees", 255},
             {"DxInMetres", 100000},
             {"DyInMetres", 100000}},
            {{"Nx", 110}, {"Ny", 100}, {"jScansPositively", 1}},
            110 * 100};
}

TEST(IngestGrib, AnAnalyticFieldComesBackOnTheGridToTheInterpolationError) {
    struct Case {
        const char* what;
        GribGrid grid;
        double tolerance;  // m
    } cases[] = {
        {"regular 1 degree", regular(1.0), 0.01},
        {"regular 2.5 degrees", regular(2.5), 0.05},
        {"polar stereographic 100 km", polar_stereographic(), 0.02},
        {"Lambert conformal 60 km", lambert_60km_grid(), 0.01},
    };
    ScratchFolder scratch("grib");
    const fs::path& folder = scratch.path;
    for (const Case& c : cases) {
        const fs::path source = folder / "field.grib2";
        fs::remove(source);
        append_grib2(source.string(), c.grid, "t", 500, 20070124, 0, wavy_height);
        append_grib2(source.string(), c.grid, "gh", 500, 20070124, 1200, wavy_height);
        append_grib2(source.string(), c.grid, "gh", 700, 20070124, 1200,
                     [](double, double) { return 3000.0; });
        const IngestRun run = ingest({source.string(), (folder / "out.50R").string()});
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_NE(run.out.find("valid 2007-01-24 12 UTC"), std::string::npos) << run.out;
        const InputFile in(folder / "out.50R");
        double largest = 0;
        for (int j = 1; j <= 20; ++j)
            for (int i = 1; i <= 25; ++i) {
                const auto p = model_point(i, j);
                largest = std::max(
                    largest, std::fabs(in.block(1, i, j) - wavy_height(p.lat_deg, p.lon_deg)));
            }
        EXPECT_LT(largest, c.tolerance) << c.what;
        std::printf("%s: largest error %.4f m\n", c.what, largest);
    }
}

TEST(IngestGrib, GeopotentialIsDividedByStandardGravityAndOtherLevelsAreListed) {
    ScratchFolder scratch("grib-z");
    const fs::path& folder = scratch.path;
    const fs::path source = folder / "z.grib2";
    append_grib2(source.string(), regular(2.5), "z", 500, 20070124, 0,
                 [](double lat, double lon) { return 9.80665 * wavy_height(lat, lon); });
    IngestRun run = ingest({source.string(), (folder / "z.50R").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto p = model_point(9, 14);
    EXPECT_NEAR(InputFile(folder / "z.50R").block(1, 9, 14), wavy_height(p.lat_deg, p.lon_deg),
                0.05);

    const fs::path other = folder / "other.grib2";
    append_grib2(other.string(), regular(2.5), "gh", 700, 20070124, 0, wavy_height);
    append_grib2(other.string(), regular(2.5), "gh", 300, 20070124, 0, wavy_height);
    append_grib2(other.string(), regular(2.5), "t", 500, 20070124, 0, wavy_height);
    run = ingest({other.string(), (folder / "other.50R").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "INGEST: " + other.string() +
                           ": holds no 500 hPa geopotential height; it holds gh 700 hPa, 300 hPa; "
                           "t 500 hPa\n");
}

TEST(IngestGrib, TheControlMemberOfAnEnsembleIsTakenUnlessAnotherIsAskedFor) {
    ScratchFolder scratch("grib-ensemble");
    const fs::path& folder = scratch.path;
    const fs::path source = folder / "ensemble.grib2";
    // Perturbed members 1 and 2 (type 3) first, the control (type 1) last; member m is 100 m
    // above the field.
    for (long member : {1L, 2L, 0L})
        append_grib2(
            source.string(), regular(2.5), "gh", 500, 20070124, 0,
            [member](double lat, double lon) { return wavy_height(lat, lon) + 100.0 * member; },
            {{"productDefinitionTemplateNumber", 1},
             {"typeOfEnsembleForecast", member == 0 ? 1 : 3},
             {"perturbationNumber", member},
             {"numberOfForecastsInEnsemble", 3}});
    const auto p = model_point(12, 9);
    const double field = wavy_height(p.lat_deg, p.lon_deg);
    struct Case {
        std::vector<std::string> options;
        double shift;
    } cases[] = {{{}, 0}, {{"--member", "2"}, 200}, {{"--member", "1"}, 100}};
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(source.string());
        args.push_back((folder / "out.50R").string());
        const IngestRun run = ingest(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NEAR(InputFile(folder / "out.50R").block(1, 12, 9), field + c.shift, 0.05)
            << c.shift;
    }
}

TEST(IngestGrib, DamagedMessagesAreRefusedWithTheLibrarysReason) {
    ScratchFolder scratch("grib-damaged");
    const fs::path& folder = scratch.path;
    struct Case {
        const char* what;
        int section;
        size_t at;
        std::vector<uint8_t> octets;
        std::string reason;
    } cases[] = {
        {"an unknown data representation template",
         5,
         9,
         {0x03, 0xe7},
         "ecCodes cannot decode the values of the regular_ll grid: Key/value not "
         "found: Unable to find template dataRepresentation from grib2/template.5.999.def"},
        {"a length of 2^63 bytes",
         0,
         8,
         {0x80, 0, 0, 0, 0, 0, 0, 0},
         "GRIB message 1 is cut short: it declares 9223372036854775808 bytes, the file holds "},
    };
    for (const Case& c : cases) {
        const fs::path source = folder / "damaged.grib2";
        fs::remove(source);
        append_grib2(source.string(), regular(2.5), "gh", 500, 20070124, 0, wavy_height);
        damage(source, c.section, c.at, c.octets);
        const IngestRun run = ingest({source.string(), (folder / "out.50R").string()});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err.find("INGEST: " + source.string() + ": " + c.reason), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(folder / "out.50R"));
}

TEST(IngestGrib, AReducedGridWhoseRowsDisagreeWithItsDataIsRefusedBeforeTheLibraryPlacesIt) {
    // The GFS 500 hPa height (message 5 of the file) with its first row's count (pl) raised:
    // the library's iterator would write past its arrays.
    ScratchFolder scratch("grib-pl");
    const fs::path& folder = scratch.path;
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(data_file("wafsgfs_L_t06z_intdsk60.grib2"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t at = 0, length = 0;
    for (int message = 1; message <= 5; ++message) {
        at += length;
        length = 0;
        for (int k = 8; k < 16; ++k) length = length << 8 | bytes[at + k];
    }
    const fs::path source = folder / "gh500.grib2";
    std::ofstream(source, std::ios::binary)
        .write(reinterpret_cast<const char*>(&bytes[at]), static_cast<long>(length));
    ASSERT_EQ(ingest({"--extend", source.string(), (folder / "good.50R").string()}).status, 0);
    damage(source, 3, 72, {0xff});
    const IngestRun run = ingest({"--extend", source.string(), (folder / "out.50R").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "INGEST: " + source.string() +
                           ": the reduced_ll grid's rows hold 3629 points but its data 3447: the "
                           "message is damaged\n");
}

}  // namespace
