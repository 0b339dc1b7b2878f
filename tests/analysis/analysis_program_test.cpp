#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include "analysis/analysis_run.h"
#include "analysis/finite_input.h"
#include "model_grid/grid_projection.h"
#include "tests/analysis/analysis_test_support.h"
#include "tests/support/fifo_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs ANALYZE in this test program, its console text and error text caught.
ProgramRun analyze(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = run_analyze(args, out, err);
    return {status, out.str(), err.str()};
}

// A plains network on a gently sloping field, enough stations for the scheme.
std::vector<RecordLine> plains_network(int height_offset_dam = 0) {
    std::vector<RecordLine> records;
    int n = 0;
    for (double lat = 30; lat <= 50; lat += 4) {
        for (double lon = 80; lon <= 120; lon += 5) {
            int dam = 590 - static_cast<int>((lat - 30) * 1.5) + height_offset_dam;
            records.push_back({std::to_string(72000 + n++), lat, lon, std::to_string(dam)});
        }
    }
    return records;
}

float field(const std::vector<uint8_t>& bytes, int record, int i) {
    uint32_t bits = 0;
    size_t at = static_cast<size_t>(record - 1) * 100 + static_cast<size_t>(i - 1) * 4;
    for (int b = 0; b < 4; ++b) {
        bits |= static_cast<uint32_t>(bytes[at + b]) << (8 * b);
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AnalysisProgram, WritesACompleteInputFileAndSaysWhatItRead) {
    ScratchFolder scratch("program");
    const std::filesystem::path& folder = scratch.path;
    std::vector<RecordLine> records = plains_network();
    records.push_back({"91285", 19.72, 155.07, "587"});  // Hilo: outside the grid
    write_records(folder / "now.txt", records);
    ProgramRun run = analyze({(folder / "now.txt").string(), (folder / "102400Z.50R").string()});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_NE(run.console.find("used 54, rejected 0, outside the grid 1"), std::string::npos)
        << run.console;
    // The plains alone leave the grid's north, the oceans and Mexico without data.
    EXPECT_NE(run.console.find("grid points within 568 km of a used station 272 of 500"),
              std::string::npos)
        << run.console;
    EXPECT_EQ(run.errors, "ANALYZE: warning: " + (folder / "now.txt").string() +
                              ": 46 % of the grid lies farther than 568 km from any used station; "
                              "the analysis there is the stations' mean height at its latitude, "
                              "not data\n");
    EXPECT_NE(run.console.find("C = 5 grid lengths squared, gain = 0.3"), std::string::npos);
    EXPECT_NE(run.console.find("Wrote"), std::string::npos);

    std::vector<uint8_t> bytes = read_bytes(folder / "102400Z.50R");
    ASSERT_EQ(bytes.size(), 16100u);
    for (int record = 1; record <= 20; ++record) {
        for (int i = 1; i <= 25; ++i) {
            EXPECT_GT(field(bytes, record, i), 5000.0f);
            EXPECT_LT(field(bytes, record, i), 6100.0f);
        }
    }
    // Heights fall toward the north: row 1 is the northern edge.
    EXPECT_LT(field(bytes, 1, 13), field(bytes, 20, 13));
    // Coriolis parameter and map factor at the pole-side middle of the grid, and the missing
    // blocks.
    EXPECT_NEAR(field(bytes, 21, 13), 2 * 7.292e-5 * std::sin(68.2 * M_PI / 180), 2e-6);
    EXPECT_NEAR(field(bytes, 41 + 4, 13), 1.0f, 0.05f);  // near 60 N
    EXPECT_EQ(field(bytes, 101, 1), -99.0f);
    EXPECT_EQ(field(bytes, 140, 25), -99.0f);
    EXPECT_EQ(field(bytes, 61, 1), 0.0f);
    // The parameters unpack as the forecast program unpacks them: C 5, gain 0.3.
    float packed = field(bytes, 161, 1);
    float c = std::trunc(packed);
    float gain = std::trunc(static_cast<float>((packed - c) * 10 + 0.1f)) / 10;
    EXPECT_EQ(c, 5.0f);
    EXPECT_FLOAT_EQ(gain, 0.3f);
}

// Grid points within reach (sqrt(C) grid lengths) of one of the records' stations.
std::vector<bool> within_reach(const std::vector<RecordLine>& records, double reach) {
    std::vector<bool> near(500, false);
    for (const RecordLine& r : records) {
        grid_projection::GridPoint g =
            grid_projection::latlon_to_grid({r.latitude, -r.longitude_west});
        for (int j = 1; j <= 20; ++j) {
            for (int i = 1; i <= 25; ++i) {
                if (std::hypot(g.i - i, g.j - j) <= reach) {
                    near[(j - 1) * 25 + (i - 1)] = true;
                }
            }
        }
    }
    return near;
}

TEST(AnalysisProgram, TwelveHourChangeIsTheDifferenceOfTwoAnalysesWhereBothHaveData) {
    ScratchFolder scratch("change");
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "now.txt", plains_network(0));
    write_records(folder / "before.txt", plains_network(3));  // 30 m higher 12 hours ago
    ProgramRun run = analyze({"--earlier", (folder / "before.txt").string(), "--c", "4", "--gain",
                              "0.5", (folder / "now.txt").string(), (folder / "out.50R").string()});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    std::vector<uint8_t> bytes = read_bytes(folder / "out.50R");
    std::vector<bool> near = within_reach(plains_network(), 2.0);
    int given = 0;
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            float change = field(bytes, 100 + j, i);
            if (near[(j - 1) * 25 + (i - 1)]) {
                EXPECT_NEAR(change, -30.0f, 0.01f) << i << "," << j;
                ++given;
            } else {
                EXPECT_EQ(change, -99.0f) << i << "," << j;
            }
        }
    }
    EXPECT_NE(run.console.find("at " + std::to_string(given) + " of 500 grid points"),
              std::string::npos)
        << run.console;
    EXPECT_FLOAT_EQ(field(bytes, 161, 1), 4.5f);
}

TEST(AnalysisProgram, ADamagedHeightInTheEarlierRecordsIsLeftOutOfTheChange) {
    ScratchFolder scratch("change-damaged");
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "now.txt", plains_network(0));
    std::vector<RecordLine> before = plains_network(3);
    before[20].height_dam = "1e30";
    before[21].height_dam = "800";  // dam: 8000 m, above any 500 hPa height
    write_records(folder / "before.txt", before);
    ProgramRun run = analyze({"--earlier", (folder / "before.txt").string(),
                              (folder / "now.txt").string(), (folder / "out.50R").string()});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    for (const RecordLine& left_out : {before[20], before[21]}) {
        EXPECT_NE(run.console.find("left out " + left_out.station), std::string::npos)
            << run.console;
    }
    std::vector<uint8_t> bytes = read_bytes(folder / "out.50R");
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            const float change = field(bytes, 100 + j, i);
            EXPECT_TRUE(change == -99.0f || std::fabs(change + 30.0f) < 20.0f) << i << "," << j;
        }
    }
}

TEST(AnalysisProgram, TwelveHourChangeFromAnotherNetworkOnlyWhereBothReach) {
    // The same heights, reported 12 hours apart by two networks that overlap over the plains:
    // the change is near zero where both have stations within reach, missing elsewhere. Near
    // the edge of one network's reach its analysis carries the slope of the heights on from
    // its last stations, so the change is not exactly zero there: the heights fall 15 m a
    // degree of latitude, 77 m over the reach of 568 km, and half of that or so shows.
    auto network = [](double lat0, double lat1, double lon0, double lon1, int first) {
        std::vector<RecordLine> records;
        for (double lat = lat0; lat <= lat1; lat += 3.5) {
            for (double lon = lon0; lon <= lon1; lon += 4.5) {
                char dam[16];
                std::snprintf(dam, sizeof dam, "%.1f",
                              590 - (lat - 30) * 1.5 + 6 * std::sin((lon - 80) / 9));
                records.push_back({std::to_string(first++), lat, lon, dam});
            }
        }
        return records;
    };
    std::vector<RecordLine> west = network(28, 52, 92, 125, 72000);
    std::vector<RecordLine> east = network(30, 50, 68, 102, 74000);
    ScratchFolder scratch("change-networks");
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "now.txt", east);
    write_records(folder / "before.txt", west);
    ProgramRun run = analyze({"--earlier", (folder / "before.txt").string(),
                              (folder / "now.txt").string(), (folder / "out.50R").string()});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    std::vector<uint8_t> bytes = read_bytes(folder / "out.50R");
    const double reach = std::sqrt(5.0);
    std::vector<bool> near_west = within_reach(west, reach), near_east = within_reach(east, reach);
    int given = 0;
    double squares = 0;
    for (int j = 1; j <= 20; ++j) {
        for (int i = 1; i <= 25; ++i) {
            float change = field(bytes, 100 + j, i);
            size_t at = (j - 1) * 25 + (i - 1);
            if (near_west[at] && near_east[at]) {
                EXPECT_LT(std::fabs(change), 60.0f) << i << "," << j;
                squares += change * change;
                ++given;
            } else {
                EXPECT_EQ(change, -99.0f) << i << "," << j;
            }
        }
    }
    EXPECT_GT(given, 40);
    EXPECT_LT(std::sqrt(squares / given), 20.0) << given << " points";
}

TEST(AnalysisProgram, RefusesBadInputWithOneLineAndLeavesNoOutputBehind) {
    ScratchFolder scratch("refusals");
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "good.txt", plains_network());
    write_records(folder / "few.txt", {plains_network()[0], plains_network()[1]});
    write_records(folder / "none.txt", {{"91285", 19.72, 155.07, "587"}});
    write_records(folder / "cut.txt", plains_network(), false);
    std::string good = (folder / "good.txt").string();
    std::string out = (folder / "out.50R").string();
    fs::create_symlink(folder / "good.txt", folder / "link.txt");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{(folder / "missing.txt").string(), out}, "missing.txt: cannot open the records file"},
        {{(folder / "cut.txt").string(), out}, "cut.txt: the records file ends without"},
        {{(folder / "few.txt").string(), out}, "only 2 usable stations on the grid"},
        {{(folder / "none.txt").string(), out}, "none.txt: no usable station on the grid"},
        {{good, good}, "the output file is the input file"},
        {{good, (folder / "link.txt").string()}, "the output file is the input file"},
        {{"--gain", "0.35", good, out}, "--gain 0.35: it takes one of 0.1, 0.2, .. 0.9"},
        {{"--gain", "nan", good, out}, "--gain nan: it takes one of"},
        {{"--c", "0", good, out}, "--c 0: it takes a whole number from 1 to 99"},
        {{"--colour", good, out}, "--colour: not an option of ANALYZE (ANALYZE --help lists them)"},
        {{good}, "name the records file and the output file"},
        {{good, (folder / "no-such-folder" / "x.50R").string()}, "cannot create the output file"},
    };
    for (const Case& c : cases) {
        ProgramRun run = analyze(c.args);
        EXPECT_NE(run.exit_status, 0) << c.message;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }
    // Nothing but the inputs and the link is left in the folder: no partial file either.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++entries;
    }
    EXPECT_EQ(entries, 5);
}

}  // namespace

namespace {

TEST(AnalysisProgram, ReportsThatAreNotNumbersAreLeftOutAndNothingNonFiniteIsWritten) {
    ScratchFolder scratch("non-finite-run");
    const std::filesystem::path& folder = scratch.path;
    {
        std::ofstream out(folder / "now.txt", std::ios::binary);
        for (const RecordLine& r : plains_network()) {
            out << record_text(r) << "\r\n";
        }
        out << "72990,40.00,98.00,100,nan,-11,-26,265,29,0\r\n"
               "72991,40.00,94.00,100,-inf,-11,-26,265,29,0\r\n"
               "72992,NaN,90.00,100,571,-11,-26,265,29,0\r\n"
               "-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9\r\n";
    }
    ProgramRun run = analyze({(folder / "now.txt").string(), (folder / "out.50R").string()});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_NE(run.console.find("used 54, rejected 3, outside the grid 0"), std::string::npos)
        << run.console;
    EXPECT_NE(run.console.find("left out 72990 (line 55): height 'nan' is not a number"),
              std::string::npos);
    EXPECT_NE(run.console.find("left out 72991 (line 56): height '-inf' is not a number"),
              std::string::npos);
    EXPECT_NE(run.console.find("left out 72992 (line 57): position 'NaN,90.00' is not a number"),
              std::string::npos);
    std::vector<uint8_t> bytes = read_bytes(folder / "out.50R");
    ASSERT_EQ(bytes.size(), 16100u);
    for (int record = 1; record <= 161; ++record) {
        for (int i = 1; i <= 25; ++i) {
            EXPECT_TRUE(std::isfinite(field(bytes, record, i))) << record << "," << i;
        }
    }
}

TEST(AnalysisProgram, TheLastCheckFindsAValueThatIsNotFinite) {
    ModelInput input;
    EXPECT_EQ(first_non_finite(input), std::nullopt);
    input.map_factor(3, 7) = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(first_non_finite(input), "map factor at column 3, row 7 (record 47)");
    input = ModelInput{};
    input.analysis_parameters = std::numeric_limits<float>::infinity();
    EXPECT_EQ(first_non_finite(input), "analysis parameters (record 161)");
}

}  // namespace

namespace {

int entries_in(const fs::path& folder) {
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++entries;
    }
    return entries;
}

TEST(AnalysisProgram, TheOutputIsReplacedWholeThroughALinkAndSpecialFilesAreRefused) {
    ScratchFolder scratch("output-kinds");
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "now.txt", plains_network());
    const std::string records = (folder / "now.txt").string();

    // A link: the file it names gets the analysis, the link stays a link.
    fs::create_directories(folder / "store");
    std::ofstream(folder / "store" / "102400Z.50R") << "old";
    fs::create_symlink("store/102400Z.50R", folder / "link.50R");
    ProgramRun run = analyze({records, (folder / "link.50R").string()});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_TRUE(fs::is_symlink(folder / "link.50R"));
    EXPECT_EQ(fs::file_size(folder / "store" / "102400Z.50R"), 16100u);

    // A folder, a FIFO: refused by name and kind, left as they were.
    ASSERT_EQ(mkfifo((folder / "fifo.50R").c_str(), 0644), 0);
    struct Case {
        std::string output, message;
    } cases[] = {
        {folder.string(), ": cannot write the output file: it is a folder"},
        {".", ".: cannot write the output file: it is a folder"},
        {(folder / "fifo.50R").string(), "fifo.50R: cannot write the output file: it is a FIFO"},
    };
    for (const Case& c : cases) {
        run = analyze({records, c.output});
        EXPECT_NE(run.exit_status, 0) << c.output;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.50R"));
    EXPECT_EQ(entries_in(folder), 4);  // now.txt, store, link.50R, fifo.50R: no temporary file
}

TEST(AnalysisProgram, AConsoleReaderThatGoesAwayStopsNoAnalysis) {
    ScratchFolder scratch("console-gone");
    write_records(scratch.path / "now.txt", plains_network());
    const ProgramRun run =
        run_program(std::string(BUILD_ROOT) + "/analysis/ANALYZE", {"now.txt", "out.50R"},
                    scratch.path, "", {}, {.console_reader_gone = true});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(fs::file_size(scratch.path / "out.50R"), 16100u);
}

TEST(AnalysisProgram, AFileSizeLimitKeepsTheOldOutputAndLeavesNoTemporaryFile) {
    ScratchFolder scratch("size-limit");
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "now.txt", plains_network());
    std::ofstream(folder / "out.50R") << "the analysis of last night";
    // 4 blocks of 512 bytes: the 16,100 bytes of the file cannot be written.
    const ProgramRun run =
        run_program(std::string(BUILD_ROOT) + "/analysis/ANALYZE", {"now.txt", "out.50R"}, folder,
                    "", {}, {.file_size_limit = 4 * 512});
    EXPECT_NE(run.exit_status, 0);
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')),
              "ANALYZE: out.50R: cannot write the output file: File too large");
    std::string line;
    std::ifstream old(folder / "out.50R");
    std::getline(old, line);
    EXPECT_EQ(line, "the analysis of last night");
    EXPECT_EQ(entries_in(folder), 2);  // now.txt, out.50R: no temporary file
}

}  // namespace

namespace {

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AnalysisProgram, InputsThatCouldNeverEndAreRefusedByName) {
    // A device never ends, a FIFO that nobody writes to would be waited on for ever, and a line
    // longer than any record could go on without end; each is refused with one line, for the
    // records and for the earlier records alike. A run that waits is killed after 10 s.
    ScratchFolder scratch("endless-inputs");
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "now.txt", plains_network());
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::string padded = record_text(plains_network()[0]);  // the last field padded with blanks
    padded.insert(padded.size() - 1, 255 - padded.size(), ' ');
    std::ofstream(folder / "longest.txt", std::ios::binary) << padded << "\r\n"
                                                            << read_text(folder / "now.txt");
    const std::string now = read_text(folder / "now.txt");
    const size_t two_lines = now.find("\r\n", now.find("\r\n") + 2) + 2;
    std::ofstream(folder / "long.txt", std::ios::binary)
        << now.substr(0, two_lines) << " " << padded << "\r\n"
        << now.substr(two_lines);
    const struct {
        std::vector<std::string> args;
        std::string error;  // empty: the run succeeds
    } cases[] = {
        {{"/dev/zero", "out.50R"},
         "/dev/zero: cannot read the records file: it is a device, not a regular file"},
        {{"fifo", "out.50R"}, "fifo: cannot read the records file: it is a FIFO with no writer"},
        {{"--earlier", "/dev/zero", "now.txt", "out.50R"},
         "/dev/zero: cannot read the records file: it is a device, not a regular file"},
        {{"--earlier", "fifo", "now.txt", "out.50R"},
         "fifo: cannot read the records file: it is a FIFO with no writer"},
        {{"long.txt", "out.50R"}, "long.txt: line 3: malformed record: longer than 255 characters"},
        {{"--earlier", "long.txt", "now.txt", "out.50R"},
         "long.txt: line 3: malformed record: longer than 255 characters"},
        {{"longest.txt", "out.50R"}, ""},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program(std::string(BUILD_ROOT) + "/analysis/ANALYZE", c.args,
                                           folder, "", {}, {.seconds_allowed = 10});
        if (c.error.empty()) {
            EXPECT_EQ(run.exit_status, 0) << run.errors;
            EXPECT_TRUE(fs::exists(folder / "out.50R"));
            fs::remove(folder / "out.50R");
            continue;
        }
        EXPECT_EQ(run.exit_status, 2) << c.error;
        EXPECT_EQ(run.errors, "ANALYZE: " + c.error + "\n");
        EXPECT_FALSE(fs::exists(folder / "out.50R")) << c.error;
    }
}

TEST(AnalysisProgram, RecordsFromAFifoWithAWriterAreAnalysedAsFromAFile) {
    ScratchFolder scratch("fifo-records");
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "now.txt", plains_network());
    write_records(folder / "earlier.txt", plains_network(-3));
    const std::string ANALYZE = std::string(BUILD_ROOT) + "/analysis/ANALYZE";
    const ProgramRun from_files =
        run_program(ANALYZE, {"--earlier", "earlier.txt", "now.txt", "files.50R"}, folder);
    ASSERT_EQ(from_files.exit_status, 0) << from_files.errors;
    for (const FifoWriting when :
         {FifoWriting::before_the_reader_opens, FifoWriting::after_the_reader_waits,
          FifoWriting::opens_after_the_reader}) {
        const FifoWriter now(folder / "now-fifo", read_text(folder / "now.txt"), when);
        const FifoWriter earlier(folder / "earlier-fifo", read_text(folder / "earlier.txt"), when);
        const ProgramRun run =
            run_program(ANALYZE, {"--earlier", "earlier-fifo", "now-fifo", "fifos.50R"}, folder, "",
                        {}, {.seconds_allowed = 10});
        EXPECT_EQ(run.exit_status, 0) << run.errors;
        EXPECT_EQ(read_bytes(folder / "fifos.50R"), read_bytes(folder / "files.50R"));
        fs::remove(folder / "now-fifo");
        fs::remove(folder / "earlier-fifo");
    }
}

}  // namespace
