// Whole report lines: cleaning, the start of the working line, the hour and station, the
// continuation and the search for the 500-hPa group.
#include "converter/report_decoding.h"
#include "report_text/text_line.h"

#include <gtest/gtest.h>

TEST(ConverterScanLine, CleaningSteps) {
    EXPECT_EQ(clean_scan_line("TTAA 56121 72201"), "TTAA 56121 72201 ");
    EXPECT_EQ(clean_scan_line("TTAA 56121 72201 "), "TTAA 56121 72201 ");
    EXPECT_EQ(clean_scan_line(""), "");  // the added space goes with the leading spaces
    EXPECT_EQ(clean_scan_line("*TTAA 56121"), "TTAA 56121 ");
    EXPECT_EQ(clean_scan_line("\x01TTAA 56121"), "TTAA 56121 ");
    EXPECT_EQ(clean_scan_line("\x02  TTAA"), "TTAA ");
    EXPECT_EQ(clean_scan_line("**TTAA"), "*TTAA ");  // only one character is dropped
    EXPECT_EQ(clean_scan_line("   72201 TTAA"), "72201 TTAA ");
    EXPECT_EQ(clean_scan_line("RAOB DATA TTAA 56121"), "");
    EXPECT_EQ(clean_scan_line("xx RAOB DATA"), "");
    EXPECT_EQ(clean_scan_line("\x01"), "");  // framing: the control character and the space go
    // A full 255-character line has no room for the added space.
    const std::string full(MAX_TEXT_LINE, 'x');
    EXPECT_EQ(clean_scan_line(full), full);
}

TEST(ConverterScanLine, WorkingLineGetsTwoBlanksAndTheStationInFront) {
    EXPECT_EQ(start_working_line("TTAA 56121 72201 99019 "), "72201 TTAA  56121 72201 99019 ");
    EXPECT_EQ(start_working_line("TTAA  56001 72201 99019 "), "72201 TTAA  56001 72201 99019 ");
    EXPECT_EQ(start_working_line("72201 TTAA 56121 72201 "), "72201 TTAA  56121 72201 ");
    EXPECT_EQ(start_working_line("TTAA56121 72201 "), "2201  TTAA556121 72201 ");
    EXPECT_EQ(start_working_line("TTAA "), " TTAA  ");
    EXPECT_EQ(start_working_line("TTAA"), " TTAA");
    EXPECT_FALSE(start_working_line("TTBB 56128 72201 "));
    EXPECT_FALSE(start_working_line("TTA A"));
}

TEST(ConverterScanLine, HourAndStationFromTheWorkingLine) {
    const std::string working = *start_working_line("TTAA 56121 72201 99019 ");
    EXPECT_EQ(report_hour(working), "12");
    EXPECT_EQ(report_station(working), "72201");
    const std::string short_line = *start_working_line("TTAA 561");
    EXPECT_EQ(report_hour(short_line), "1");
    EXPECT_EQ(report_station(short_line), "");
}

TEST(ConverterScanLine, WorkingLineNeverPasses255Characters) {
    std::string long_line = "TTAA 56121 72201 " + std::string(300, '9');
    std::string working = *start_working_line(clean_scan_line(long_line.substr(0, 255)));
    EXPECT_EQ(working.size(), MAX_TEXT_LINE);
    append_continuation(working, "50583 11765 26529");
    EXPECT_EQ(working.size(), MAX_TEXT_LINE);

    std::string report = *start_working_line("TTAA 56121 72201 ");
    append_continuation(report, "10521 85521");
    append_continuation(report, "");
    EXPECT_EQ(report, "72201 TTAA  56121 72201 10521 85521  ");
    append_continuation(report, std::string(300, '1'));
    EXPECT_EQ(report.size(), MAX_TEXT_LINE);
}

namespace {

// A report as the scan sees it: the first line started, two continuation lines appended.
std::string working_report(const std::string& first, const std::string& second,
                           const std::string& third) {
    std::string working = *start_working_line(clean_scan_line(first));
    if (!report_ended(working)) {
        append_continuation(working, second);
    }
    if (!report_ended(working)) {
        append_continuation(working, third);
    }
    return working;
}

}  // namespace

TEST(ConverterGroupSearch, RegularReportFoundAfterTheFirst50) {
    const std::string working =
        working_report("TTAA 56121 72201 99019 24856 09012 00136 24456 09515 92808 20456",
                       "10521 85521 16856 13020 70141 05857 18522 50583 11765 26529 40750",
                       "23165 26541 30958 38564 26552 25083 47162 26557 20230 56964 26555");
    EXPECT_EQ(working.substr(114, 17), "50583 11765 26529");
    EXPECT_EQ(find_500_group(working), "50583 11765 26529");
    UpperAirRecord record;
    record.station_number = "72201";
    record.latitude_text = "24.55";
    record.longitude_text = "081.78";
    record.elevation_text = "13";
    decode_500_group(*find_500_group(working), record);
    EXPECT_EQ(format_record(record), "72201,24.55,081.78,13,583,-11,-26,265,29,0");
}

TEST(ConverterGroupSearch, ContinuationLinesBeginningWithABlankKeepTheGroupInItsColumns) {
    // A real report whose lines go on with a blank; the 500-hPa group runs over a line end.
    const std::string working =
        working_report("TTAA 55231 42867 99983 17228 00000 00159 ///// ///// 92828",
                       " 21262 07508 85556 15861 29002 70165 06478 30007 50583 12182",
                       " 28018 40752 17781 25550 30961 32775 25577 25087 41176 24084");
    EXPECT_EQ(working.find("  21262"), std::string::npos);
    EXPECT_EQ(find_500_group(working), "50583 12182 28018");
    UpperAirRecord record;
    decode_500_group(*find_500_group(working), record);
    EXPECT_EQ(record.wind_direction_text, "280");
    EXPECT_EQ(record.wind_speed_text, "18");
    // A line of blanks only adds one.
    std::string report = *start_working_line("TTAA 56121 72201 ");
    append_continuation(report, "   ");
    EXPECT_EQ(report, "72201 TTAA  56121 72201  ");
}

TEST(ConverterGroupSearch, Position109TakenWithoutSearching) {
    // A station of the 50xxx block: the search would stop at its number.
    const std::string working = working_report(
        "TTAA 56001 50527 99950 21358 31006 00121 ///// ///// 92712 20157 30509",
        "85422 21557 29512 70996 25160 50537 37569 28541 40687 47763 28049", "30872 52959 28054");
    ASSERT_EQ(working.substr(108, 17), "50537 37569 28541");
    EXPECT_EQ(find_500_group(working), "50537 37569 28541");
    // Without the group at 109 the first " 50" behind the station number is taken, not the
    // station number itself, in either spacing after "TTAA".
    for (const char* first : {"TTAA 56001 50527 99950 21358 31006 00121 ///// ///// 92712 20157",
                              "TTAA  56001 50527 99950 21358 31006 00121 ///// ///// 92712",
                              "TTAA   56001 50527 99950 21358 31006 00121 ///// ///// 92712"}) {
        const std::string shifted =
            working_report(first, "85422 21557 29512 70996 25160 50537 37569 28541 40687", "");
        EXPECT_EQ(find_500_group(shifted), "50537 37569 28541") << first;
    }
    // A 50xxx station whose report holds no 500-hPa group gives no group.
    EXPECT_FALSE(find_500_group(working_report("TTAA 56001 50527 99950 21358=", "", "")));
}

TEST(ConverterGroupSearch, ReportEndsAtItsEqualsSign) {
    // A NIL report takes no continuation and gives no group, so the next report stays whole.
    const std::string nil =
        working_report("TTAA 56120 72520 NIL=", "TTAA 56121 72649 99975 16262 32014",
                       "33022 85463 21756 33524 70053 22761 32033 50546 30715 31543");
    EXPECT_EQ(nil, "72520 TTAA  56120 72520 NIL= ");
    EXPECT_FALSE(find_500_group(nil));
    // A report that ends on its second line leaves the third one to the scan.
    const std::string short_report = working_report("TTAA 56121 72201 99019 24856 09012",
                                                    "50583 11765 26529=", "TTAA 56121 72250");
    EXPECT_EQ(short_report, "72201 TTAA  56121 72201 99019 24856 09012 50583 11765 26529= ");
    EXPECT_EQ(find_500_group(short_report), "50583 11765 26529");
    // Text after "=" on the same line is not searched.
    EXPECT_FALSE(find_500_group(working_report("TTAA 56121 72201 NIL= 50583 11765 26529", "", "")));
    // No 500 group at all: no group, rather than whatever the line starts with.
    EXPECT_FALSE(find_500_group(working_report("TTAA 56121 72201 99019 24856", "", "")));
    // A group cut short by the end of the report reaches only so far.
    EXPECT_EQ(find_500_group(working_report("TTAA 56121 72201 50///", "", "")), "50///   ");
}
