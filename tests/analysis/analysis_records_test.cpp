/*
 * Checks how upper-air records are read from a text file into station reports, and how repeated
 * reports of one station are reduced to one. The tests write small files into a scratch folder and
 * hand their paths to read_upper_air_records. A height that is missing or not finite, or a
 * position that is not finite, leaves the report in the list, marked as unknown and with its text
 * kept. A broken file layout throws AnalysisError instead. Dropping repeats is a separate step on
 * the reports already read, so the reader returns them too.
 */
#include <gtest/gtest.h>

#include "analysis/analysis_error.h"
#include "analysis/upper_air_records.h"
#include "tests/analysis/analysis_test_support.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(AnalysisRecords, ReadsRecordsUpToTheEndLineAndKeepsTheLastReportOfAStation) {
    ScratchFolder scratch("records");
    const std::filesystem::path& folder = scratch.path;
    write_records(folder / "r.txt", {{"72201", 24.55, 81.75, "583"},
                                     {"72402", 37.93, 75.46, "5//"},
                                     {"72201", 24.55, 81.75, "584"}});
    RecordsFile file = read_upper_air_records((folder / "r.txt").string());
    ASSERT_EQ(file.reports.size(), 3u);
    EXPECT_DOUBLE_EQ(file.reports[0].latitude, 24.55);
    EXPECT_DOUBLE_EQ(file.reports[0].longitude_west, 81.75);
    // The file gives tens of metres, so 583 becomes 5830 m.
    EXPECT_DOUBLE_EQ(*file.reports[0].height_m, 5830.0);
    EXPECT_FALSE(file.reports[1].height_m.has_value());  // kept, for quality control to list
    EXPECT_EQ(file.reports[1].height_text, "5//");

    std::vector<StationReport> stations = last_report_per_station(file.reports);
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].station, "72201");
    EXPECT_DOUBLE_EQ(*stations[0].height_m, 5840.0);  // the correction wins
    // The line number comes from the later report too, although the station stands first in the
    // result.
    EXPECT_EQ(stations[0].line_number, 3);
}

TEST(AnalysisRecords, NumbersThatAreNotFiniteMakeTheReportUnusableNotTheFile) {
    ScratchFolder scratch("non-finite");
    const std::filesystem::path& folder = scratch.path;
    // The first four rows spoil the height, the next two the latitude or longitude, and the
    // seventh is sound. The temporary stream closes at the end of the statement, so the file is
    // complete before it is read.
    std::ofstream(folder / "r.txt", std::ios::binary)
        << "72201,24.55,81.75,4,nan,-11,-26,265,29,0\r\n"
           "72202,24.55,81.75,4,NaN,-11,-26,265,29,0\r\n"
           "72203,24.55,81.75,4,-nan,-11,-26,265,29,0\r\n"
           "72204,24.55,81.75,4,inf,-11,-26,265,29,0\r\n"
           "72205,nan,81.75,4,583,-11,-26,265,29,0\r\n"
           "72206,24.55,-INF,4,583,-11,-26,265,29,0\r\n"
           "72207,24.55,81.75,4,583,-11,-26,265,29,0\r\n"
           "-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9\r\n";
    RecordsFile file = read_upper_air_records((folder / "r.txt").string());
    ASSERT_EQ(file.reports.size(), 7u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(file.reports[k].height_m.has_value()) << file.reports[k].height_text;
        EXPECT_TRUE(file.reports[k].position_known);
    }
    EXPECT_EQ(file.reports[1].height_text, "NaN");
    EXPECT_FALSE(file.reports[4].position_known);
    EXPECT_EQ(file.reports[4].position_text, "nan,81.75");
    EXPECT_FALSE(file.reports[5].position_known);
    EXPECT_TRUE(file.reports[6].position_known);
    EXPECT_DOUBLE_EQ(*file.reports[6].height_m, 5830.0);
}

TEST(AnalysisRecords, RefusesBadFilesWithTheFileAndLine) {
    ScratchFolder scratch("bad-records");
    const std::filesystem::path& folder = scratch.path;
    // A position such as "north" refuses the whole file, whereas "nan" in the same field only
    // marks the report.
    struct Case {
        std::string content;
        std::string message;
    } cases[] = {
        {"72201,24.55,81.75,4,583,-11,-26,265,29\r\n", "line 1: malformed record: 9 fields"},
        {"72201,north,81.75,4,583,-11,-26,265,29,0\r\n",
         "line 1: malformed record: station position"},
        {"72201,24.55,81.75,4,583,-11,-26,265,29,0\r\n", "ends without its end-of-data line"},
        {"-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9,-99.9\r\n"
         "72201,24.55,81.75,4,583,-11,-26,265,29,0\r\n",
         "line 2: a record after the end-of-data line"},
    };
    for (const Case& c : cases) {
        std::ofstream(folder / "bad.txt", std::ios::binary) << c.content;
        try {
            read_upper_air_records((folder / "bad.txt").string());
            // Reached only if nothing was thrown; the failure is recorded and the loop goes on to
            // the next case.
            ADD_FAILURE() << "accepted: " << c.content;
        } catch (const AnalysisError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("bad.txt"), std::string::npos);
        }
    }
    EXPECT_THROW(read_upper_air_records((folder / "missing.txt").string()), AnalysisError);
}

}  // namespace
