// The VELDRIX line rules one by one: report trimming, semicolons, the 925-hPa removal and the
// pending-85 carry-over to the next line.
#include "filters/skewt_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filters the lines in order through one state, as a copy does.
std::vector<std::string> filter_lines(std::vector<std::string> lines) {
    SkewtFilterState state;
    for (std::string& line : lines) {
        filter_skewt_line(state, line);
    }
    return lines;
}

struct LineCase {
    const char* name;
    std::string input;
    std::string expected;
};

const std::string LONG_PLAIN_LINE =
    "11111 22222 33333 44444 55555 66666 77777 88888 99999 10101 20202 30303 40404 50505 60606";

void PrintTo(const LineCase& param, std::ostream* os) {
    *os << param.name;
}

class FiltersSkewtLine : public testing::TestWithParam<LineCase> {};

TEST_P(FiltersSkewtLine, FiltersAsTheRulesSay) {
    EXPECT_EQ(filter_lines({GetParam().input}).front(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FiltersSkewtLine,
    testing::Values(
        LineCase{"block_between_1000_and_850_hpa",
                 "00117 ///// ///// 92797 21656 20010 85510 18057 22513",
                 "00117 ///// ///// 85510 18057 22513"},
        LineCase{"block_at_line_start_found_by_its_850_group", "92797 21656 20010 85510 18057",
                 "85510 18057"},
        LineCase{"92_without_neighbouring_groups_is_kept", "11922 33333 44444 55555 66666 77777",
                 "11922 33333 44444 55555 66666 77777"},
        LineCase{"second_92_is_the_block",
                 "99015 24692 19010 00117 ///// ///// 92797 21656 20010 85510 18057 22513",
                 "99015 24692 19010 00117 ///// ///// 85510 18057 22513"},
        // The search for further "92" stays within 80 characters of the previous one.
        LineCase{"block_beyond_the_search_reach_is_kept",
                 "41922 11111 11111 11111 11111 11111 11111 11111 11111 11111 11111 11111 11111 "
                 "11111 00117 ///// ///// 92797 21656 20010 85510",
                 "41922 11111 11111 11111 11111 11111 11111 11111 11111 11111 11111 11111 11111 "
                 "11111 00117 ///// ///// 92797 21656 20010 85510"},
        LineCase{"plain_line_longer_than_80_is_kept", LONG_PLAIN_LINE, LONG_PLAIN_LINE},
        LineCase{
            "text_before_ttaa_cut_to_80_from_it",
            "\x01\x03 USUS01 KWBC TTAA  56121 72403 99013 08642 30503 00195 10258 34010 "
            "11111 22222 33333 44444 55555",
            "TTAA  56121 72403 99013 08642 30503 00195 10258 34010 11111 22222 33333 44444 55"},
        LineCase{"line_beginning_with_ttaa_is_kept_whatever_its_length",
                 "TTAA  56121 72403 99013 08642 30503 11111 22222 33333 44444 55555 66666 77777 "
                 "88888 TTAA",
                 "TTAA  56121 72403 99013 08642 30503 11111 22222 33333 44444 55555 66666 77777 "
                 "88888 TTAA"},
        LineCase{"ttbb_after_ttaa_wins", "TTAA 56121 72403 99013 TTBB 56128 72403 00013",
                 "TTBB 56128 72403 00013"},
        LineCase{"report_ends_become_semicolons",
                 "41414 /////= 31313 44108 81106==", "41414 /////; 31313 44108 81106;;"},
        // After one removal the later "92" of 70192 is tested where it now stands, so the
        // groups behind it survive.
        LineCase{"later_92_tested_where_it_stands_after_a_removal",
                 "00117 ///// ///// 92797 21656 20010 85510 18057 22513 70192 11111 22222 33333 "
                 "44444 55555 33385 66666",
                 "00117 ///// ///// 85510 18057 22513 70192 11111 22222 33333 44444 55555 33385 "
                 "66666"},
        LineCase{"two_blocks_in_one_line_both_removed",
                 "00117 ///// ///// 92797 21656 20010 85510 18057 22513 00120 ///// ///// 92800 "
                 "21456 20015 85512 18050 22510",
                 "00117 ///// ///// 85510 18057 22513 00120 ///// ///// 85512 18050 22510"},
        LineCase{"92_inside_a_removed_block_is_passed_over",
                 "00117 ///// ///// 92797 21692 20010 85510 18057 22513",
                 "00117 ///// ///// 85510 18057 22513"},
        // Real lines: the "92" of 12923 (and of 22927) stands 18 characters after an "00"
        // inside another group, but it opens no group.
        LineCase{"92_inside_a_group_is_no_block",
                 "TTAA 06001 23472 99000 12923 18508 00046 12924 18508",
                 "TTAA 06001 23472 99000 12923 18508 00046 12924 18508"},
        LineCase{"92_inside_significant_level_groups_is_no_block",
                 "TTBB  06003 26298 00996 18922 11992 16935 22927 07964 33925 08164",
                 "TTBB  06003 26298 00996 18922 11992 16935 22927 07964 33925 08164"},
        LineCase{"block_found_after_a_92_inside_a_group",
                 "TTAA 06001 23472 99000 12923 18508 00046 12924 18508 92634 18133 19017 "
                 "85263 19130",
                 "TTAA 06001 23472 99000 12923 18508 00046 12924 18508 85263 19130"},
        LineCase{"empty_line", "", ""}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(FiltersSkewtFilter, BlockRunningToLineEndTakesTheNextLineToIts850Group) {
    auto lines = filter_lines({"99015 24656 19010 00117 ///// ///// 92797 21656",
                               "20010 85510 18057 22513", "20010 85510 18057 22513"});
    EXPECT_EQ(lines[0], "99015 24656 19010 00117 ///// /////");
    EXPECT_EQ(lines[1], "85510 18057 22513");
    EXPECT_EQ(lines[2], "20010 85510 18057 22513");  // the carry-over lasts one line
}

TEST(FiltersSkewtFilter, CarriedOverLineBeginsAtThe850GroupNotAtAn85InsideAGroup) {
    auto lines = filter_lines(
        {"99015 24656 19010 00117 ///// ///// 92797 21656", "28522 85468 06057 32527"});
    EXPECT_EQ(lines[1], "85468 06057 32527");
}

TEST(FiltersSkewtFilter, CarriedOverLineWithout850GroupKeepsItsFirst80Characters) {
    auto lines = filter_lines({"99015 24656 19010 00117 ///// ///// 92797", LONG_PLAIN_LINE});
    EXPECT_EQ(lines[0], "99015 24656 19010 00117 ///// /////");
    EXPECT_EQ(lines[1], LONG_PLAIN_LINE.substr(0, 80));
}

TEST(FiltersSkewtFilter, RemovalWellInsideTheLineClearsTheCarryOver) {
    SkewtFilterState state;
    state.pending_85 = true;
    std::string line = "00117 ///// ///// 92797 21656 20010 85510 18057 22513";
    remove_925_hpa_blocks(state, line);
    EXPECT_FALSE(state.pending_85);
    EXPECT_EQ(line, "00117 ///// ///// 85510 18057 22513");
}

TEST(FiltersSkewtFilter, LinesOfAnyLengthStayWithinTheLineText) {
    // Blocks packed against each other and against both line ends, up to 255 characters:
    // "92" inside groups, and "92" opening groups with "00" 18 characters before it and "85"
    // 18 characters after it.
    for (const std::string unit : {"00920085", "9285 00 "}) {
        std::string packed;
        while (packed.size() < 255) {
            packed += unit;
        }
        packed.resize(255);
        for (size_t length = 0; length <= packed.size(); ++length) {
            SkewtFilterState state;
            std::string line = packed.substr(0, length);
            filter_skewt_line(state, line);
            EXPECT_LE(line.size(), length);
            std::string next = packed.substr(0, length);
            filter_skewt_line(state, next);
            EXPECT_LE(next.size(), length);
        }
    }
}

}  // namespace
