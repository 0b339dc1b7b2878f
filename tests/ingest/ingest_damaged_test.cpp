// Damaged sources on which the libraries crash, abort, hang or ask for gigabytes, and sources
// that are not files at all: each is refused with one line naming the file and what happened,
// and nothing is written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ingest/decode_cage.h"
#include "tests/ingest/ingest_test_files.h"
#include "tests/ingest/ingest_test_support.h"

namespace {

using namespace ingest_test;

constexpr const char* GFS = "wafsgfs_L_t06z_intdsk60.grib2";

// The GFS file with bytes of its 500 hPa height (message 5) changed, offsets from the
// message's start.
void write_damaged_gfs(const fs::path& path, const std::vector<std::pair<size_t, uint8_t>>& at) {
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(data_file(GFS), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t start = 0, length = 0;
    for (int message = 1; message <= 5; ++message) {
        start += length;
        length = 0;
        for (int k = 8; k < 16; ++k) length = length << 8 | bytes[start + k];
    }
    for (const auto& [offset, value] : at) bytes.at(start + offset) = value;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

void expect_one_line(const IngestRun& run, const std::string& start) {
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.find(start), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(IngestDamaged, AMessageTheLibraryCrashesAbortsOrHangsOnIsNamedWithWhatHappened) {
    // The JPEG 2000 image of the message is 0x0D77 x 1 samples (octets 260-267 from the
    // message's start hold its width and height); the section 3 octets from 54 give the shape
    // of the earth and the grid's columns, section 4's octet 199 the unit of the forecast time.
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint8_t>> bytes;
        std::string reason;
        // Only with the C library's heap and the memory limit: under the address sanitizer
        // (whose heap takes the decoder's stray writes unnoticed, and which allows no limit)
        // the message may decode, or the library take the gigabytes it asks for.
        bool only_with_limits;
    } cases[] = {
        {"an image height the decoder overruns its buffer by",
         {{265, 0xb5}},
         "the JPEG 2000 data of GRIB message 5 could not be decoded: ecCodes crashed "
         "(segmentation fault)",
         false},
        {"an image width that corrupts the decoder's heap",
         {{261, 0xae}},
         "the JPEG 2000 data of GRIB message 5 could not be decoded: ecCodes aborted",
         true},
        {"a reduced grid given 4,294,967,040 columns",
         {{70, 0x00}},
         "the JPEG 2000 data of GRIB message 5 could not be decoded: ecCodes needs more than "
         "the 1024 MB INGEST allows a decoding (default_malloc: error allocating 34359736320 "
         "bytes)",
         true},
        {"a forecast time of 16,777,228 in an unknown unit (70)",
         {{182 + 17, 70}, {182 + 18, 0x01}, {182 + 19, 0}, {182 + 20, 0}, {182 + 21, 0x0c}},
         "the valid time of GRIB message 5 could not be read: ecCodes did not finish within 5 s",
         false},
    };
    ScratchFolder scratch("caged");
    const fs::path& folder = scratch.path;
    for (const Case& c : cases) {
        if (c.only_with_limits && !cage_limits_memory())
            continue;
        const fs::path source = folder / "damaged.grib2";
        write_damaged_gfs(source, c.bytes);
        const IngestRun run = ingest({"--extend", source.string(), (folder / "out.50R").string()});
        // Under the address sanitizer a fault of the decoder may end the process another way;
        // the step it happened in is the same.
        const std::string reason =
            cage_limits_memory() ? c.reason : c.reason.substr(0, c.reason.find(": ecCodes"));
        SCOPED_TRACE(c.what);
        expect_one_line(run, "INGEST: " + source.string() + ": " + reason);
    }
    EXPECT_FALSE(fs::exists(folder / "out.50R"));
}

TEST(IngestDamaged, CountsBeyondTheLargestGridAreRefusedBeforeAnythingIsSizedByThem) {
    ScratchFolder scratch("counts");
    const fs::path& folder = scratch.path;
    auto be32 = [](uint32_t v) {
        return std::vector<uint8_t>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8),
                                    uint8_t(v)};
    };
    struct Change {
        int section;
        size_t at;
        uint32_t value;
    };
    const GribGrid small{"regular_ll_pl_grib2",
                         {{"latitudeOfFirstGridPointInDegrees", 80},
                          {"longitudeOfFirstGridPointInDegrees", 180},
                          {"latitudeOfLastGridPointInDegrees", 10},
                          {"longitudeOfLastGridPointInDegrees", 320},
                          {"iDirectionIncrementInDegrees", 10},
                          {"jDirectionIncrementInDegrees", 10}},
                         {{"Ni", 15}, {"Nj", 8}, {"jScansPositively", 0}},
                         15 * 8};
    struct Case {
        const char* what;
        GribGrid grid;
        std::vector<Change> changes;  // section 3: points, Ni, Nj; section 5: values
        std::string reason;
    } cases[] = {
        {"a constant field of 20,000 x 10,000 points, consistent in itself",
         small,
         {{3, 6, 200'000'000}, {3, 30, 20'000}, {3, 34, 10'000}, {5, 5, 200'000'000}},
         "the regular_ll grid claims 200000000 values, more than the 10000000 of the largest "
         "grid INGEST reads\n"},
        {"a Lambert grid of 150 x 115 points claiming 1,056,970,653 values",
         lambert_60km_grid(),
         {{3, 6, 1'056'970'653}, {5, 5, 1'056'970'653}},
         "the lambert grid claims 1056970653 values, more than the 10000000 of the largest "
         "grid INGEST reads\n"},
    };
    for (const Case& c : cases) {
        const fs::path source = folder / "counts.grib2";
        fs::remove(source);
        append_grib2(source.string(), c.grid, "gh", 500, 20070124, 0,
                     [](double, double) { return 5500.0; });
        for (const Change& change : c.changes)
            damage(source, change.section, change.at, be32(change.value));
        const IngestRun run = ingest({"--extend", source.string(), (folder / "out.50R").string()});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.err, "INGEST: " + source.string() + ": " + c.reason) << c.what;
    }

    // A classic netCDF header whose one attribute claims 3.5 GB: the library asks for it
    // while opening the file, in the child and under its limit.
    if (cage_limits_memory()) {
        const fs::path source = folder / "attribute.nc";
        const uint8_t header[] = {'C', 'D', 'F', 1,    0,    0,    0,    0,  // numrecs
                                  0,   0,   0,   0,    0,    0,    0,    0,  // no dimensions
                                  0,   0,   0,   0x0c, 0,    0,    0,    1,  // one global attribute
                                  0,   0,   0,   5,    't',  'i',  't',  'l',  'e', 0, 0, 0,
                                  0,   0,   0,   2,    0xd0, 0x9d, 0xc3, 0x00,  // 3.5e9 characters
                                  'a', 'b', 'c', 'd',  0,    0,    0,    0,    0,   0, 0, 0};
        std::ofstream(source, std::ios::binary)
            .write(reinterpret_cast<const char*>(header), sizeof header);
        const IngestRun run = ingest({source.string(), (folder / "out.50R").string()});
        expect_one_line(run, "INGEST: " + source.string() +
                                 ": netCDF cannot open the file: NetCDF: Memory allocation");
    }
    EXPECT_FALSE(fs::exists(folder / "out.50R"));
}

TEST(IngestDamaged, AFifoIsRefusedAsSourceOrEarlierFileWithoutWaitingForAWriter) {
    ScratchFolder scratch("fifo");
    const fs::path& folder = scratch.path;
    const fs::path fifo = folder / "analysis.grib2";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string refusal = "INGEST: " + fifo.string() +
                                ": is a FIFO, not a regular file: INGEST reads GRIB and "
                                "netCDF files\n";
    const std::string out = (folder / "out.50R").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{fifo.string(), out},
          std::vector<std::string>{"--extend", "--earlier", fifo.string(), data_file(GFS), out}}) {
        const IngestRun run = ingest(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, refusal);
    }
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
