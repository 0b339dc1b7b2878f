// Real bulletins off weather data feeds, read from the shared data folder (skipped when it is
// absent). They come with line feeds only; a DOS data line delivered them with CR LF, so most
// tests convert them first, and one checks that the file as it came reads the same. Also checks
// that the station table tool, run again on the upper-air station list, gives the committed table.
#include "converter/station_table.h"
#include "tests/converter/converter_test_support.h"
#include "tests/support/bulletin_text.h"
#include "tests/support/program_run.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

using namespace converter_test;

namespace {

const std::string SHARED = std::string(SOURCE_ROOT) + "/../shared/data/";

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size()) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Converts a bulletin to CR LF in folder and runs process on it.
std::string convert_bulletin(const ScratchFolder& folder, const std::string& name,
                             const std::string& window) {
    const std::string input = folder.file("in.txt");
    const std::string output = folder.file("out.txt");
    write_bytes(input, with_crlf(read_bytes(SHARED + "temp/" + name)));
    std::vector<std::string> arguments{input, output};
    if (!window.empty()) {
        arguments.push_back(window);
    }
    const RunResult result = run(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(result.console.ends_with(CLOSING));
    return read_bytes(output);
}

#define SKIP_WITHOUT(path)                                \
    if (!std::filesystem::exists(path)) {                 \
        GTEST_SKIP() << "shared data folder not present"; \
    }

}  // namespace

TEST(ConverterBulletins, SingleCollectivesGiveTheirRecords) {
    SKIP_WITHOUT(SHARED + "temp");
    ScratchFolder folder;
    EXPECT_EQ(convert_bulletin(folder, "geode_usus01_kwbc_061200.txt", "12"),
              "72403,38.98,077.46,93,579,-10,-22,290,35,0\r\n"
              "72440,37.23,093.38,387,585,-11,-23,295,15,0\r\n" +
                  END_OF_DATA);
    EXPECT_EQ(convert_bulletin(folder, "geode_usus04_kwbc_301800.txt", ""),
              "72365,35.03,106.61,1619,572,-12,-20,195,13,0\r\n"
              "72451,37.76,099.96,790,579,-03,-4,200,32,0\r\n" +
                  END_OF_DATA);
    EXPECT_EQ(convert_bulletin(folder, "geode_usus04_kwbc_301800.txt", "12"), END_OF_DATA);
}

TEST(ConverterBulletins, WorldwideCollectionPassesAForecastersChecks) {
    SKIP_WITHOUT(SHARED + "temp");
    ScratchFolder folder;
    const std::string text = with_crlf(read_bytes(SHARED + "temp/skewt_Current.rawins"));
    const std::string output = convert_bulletin(folder, "skewt_Current.rawins", "00");

    std::vector<std::string> records = split(output, "\r\n");
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records.back(), "");
    records.pop_back();
    EXPECT_EQ(records.back() + "\r\n", END_OF_DATA);
    records.pop_back();

    StationTable table = make_station_table(TABLE);
    std::set<std::string> written;
    int missing_heights = 0;
    for (const std::string& record : records) {
        const std::vector<std::string> fields = split(record, ",");
        ASSERT_EQ(fields.size(), 10u) << record;
        EXPECT_EQ(fields[9], "0");
        EXPECT_NE(lookup_station(table, fields[0]).elevation_text, "") << record;
        if (fields[4] == "///") {
            ++missing_heights;  // reported missing, passed on as received
            continue;
        }
        const int height = std::stoi(fields[4]);
        EXPECT_TRUE(height >= 450 && height <= 620) << record;
        written.insert(fields[0]);
    }
    EXPECT_LE(missing_heights, 2);
    // Nagpur's lines go on with a blank and its 500-hPa group runs over a line end
    // (50583 12182 / 28018): the wind keeps its columns.
    EXPECT_NE(
        std::find(records.begin(), records.end(), "42867,21.10,-079.05,310,583,-12,-44,280,18,0"),
        records.end());

    // Every known station with a report near 00 UTC that holds a 500-hPa group is written
    // (reports with one or two blanks after "TTAA"; the scan reads no other layout).
    const std::regex report(R"(TTAA {1,2}\d\d(23|00|01|02)\S (\d{5})([^=]*))");
    std::set<std::string> expected;
    const std::vector<std::string> lines = split(text, "\r\n");
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        std::string joined = lines[i];
        for (size_t k = 1; k <= 2 && i + k < lines.size(); ++k) {
            joined += " " + lines[i + k];
        }
        if (!std::regex_search(joined, match, report)) {
            continue;
        }
        const std::string body = match[3].str();
        if (std::regex_search(body, std::regex(R"( 50\d\d\d )")) &&
            lookup_station(table, match[2].str()).elevation_text != "") {
            expected.insert(match[2].str());
        }
    }
    EXPECT_GT(expected.size(), 300u);
    std::vector<std::string> lost;
    for (const std::string& station : expected) {
        if (!written.contains(station)) {
            lost.push_back(station);
        }
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " stations lost, first " << lost.front();
}

TEST(ConverterBulletins, LineFeedOnlyFileGivesTheRecordsOfItsCrLfForm) {
    SKIP_WITHOUT(SHARED + "temp");
    ScratchFolder folder;
    const std::string output = folder.file("out.txt");
    const RunResult result = run({SHARED + "temp/skewt_Current.rawins", output, "00"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    const std::string records = read_bytes(output);
    EXPECT_EQ(records, convert_bulletin(folder, "skewt_Current.rawins", "00"));
    EXPECT_GT(split(records, "\r\n").size(), 400u);
}

TEST(ConverterBulletins, StationTableToolGivesTheCommittedTable) {
    const std::string source = SHARED + "stations/snstns.tbl";
    SKIP_WITHOUT(source);
    ScratchFolder folder;
    const std::string made = folder.file("world.stn");
    ASSERT_EQ(run_program(MAKE_STATION_TABLE_PROGRAM, {source, made}, folder.path).exit_status, 0);
    EXPECT_EQ(read_bytes(made), read_bytes(TABLE));
}
