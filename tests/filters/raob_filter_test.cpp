// The RAOB line rules one by one: report parts cut out with their station number in front,
// "PPBB" parts, and semicolon mode.
#include "filters/raob_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name serves as the test's name, so it must be unique and contain only letters, digits and
// underscores.
struct LineCase {
    const char* name;
    std::string input;
    bool semicolon_mode;
    std::string expected;
};

// Shows a failing case by its name.
void PrintTo(const LineCase& param, std::ostream* os) {
    *os << param.name;
}

class FiltersRaobLine : public testing::TestWithParam<LineCase> {};

TEST_P(FiltersRaobLine, FiltersAsTheRulesSay) {
    // The filter edits the line in place, so it works on a copy of the constant parameter.
    std::string line = GetParam().input;
    filter_raob_line(line, GetParam().semicolon_mode);
    EXPECT_EQ(line, GetParam().expected);
}

// Fifteen groups, 14 spaces and the equals sign make 90 characters, more than the 80 allowed for a
// cut-out part.
const std::string LONG_PLAIN_LINE =
    "11111 22222 33333 44444 55555 66666 77777 88888 99999 10101 20202 30303 40404 50505 60606=";

// The station is characters 13 to 17 of the part that starts at the identifier. In "TTAA 56121
// 72201" those are "2201" and a space, and the separating space follows, hence two spaces. "TTAA
// 5" has no such characters, so only the separator remains. The limit of 80 applies before the
// station is added, so the long part comes out with 86. An identifier at the very start of a line
// is not cut out, but one control character before it is enough.
INSTANTIATE_TEST_SUITE_P(
    Rules, FiltersRaobLine,
    testing::Values(
        LineCase{"control_character_before_ttaa", "\x01TTAA  56121 72201 99015 24656 19010=", true,
                 "72201 TTAA  56121 72201 99015 24656 19010;"},
        LineCase{"equals_kept_without_semicolon_mode", "\x01TTAA  56121 72201 99015 24656 19010=",
                 false, "72201 TTAA  56121 72201 99015 24656 19010="},
        LineCase{"line_beginning_with_ttaa_gets_no_station", "TTAA  56121 72201 99015=", false,
                 "TTAA  56121 72201 99015="},
        LineCase{"line_beginning_with_ttbb_gets_no_station", "TTBB  56128 72201 00015=", false,
                 "TTBB  56128 72201 00015="},
        LineCase{"ttbb_after_other_text", "72201 TTBB  56128 72201 00015 24656=", false,
                 "72201 TTBB  56128 72201 00015 24656="},
        // With one space after the identifier, characters 13 to 17 are not the station.
        LineCase{"one_space_after_ttaa", "xx TTAA 56121 72201 99015", false,
                 "2201  TTAA 56121 72201 99015"},
        LineCase{"cut_part_shorter_than_the_station_place", "x TTAA 5", false, " TTAA 5"},
        LineCase{"long_part_cut_to_80_then_station_in_front",
                 "USUS01 KWBC TTAA  56121 72403 99013 08642 30503 00195 10258 34010 92839 "
                 "06869 01021 85530 06078",
                 false,
                 "72403 TTAA  56121 72403 99013 08642 30503 00195 10258 34010 92839 06869 01021 "
                 "85530 06"},
        LineCase{"ppbb_cut_without_station", "123 PPBB 56120 72201 90012 18010 22012=", true,
                 "PPBB 56120 72201 90012 18010 22012;"},
        LineCase{"plain_line_of_any_length_kept", LONG_PLAIN_LINE, false, LONG_PLAIN_LINE},
        LineCase{"empty_line", "", true, ""}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// The whole argument has to match, so "/SS" does not count although it begins with the switch.
TEST(FiltersRaobFilter, SemicolonSwitchIsExactlySlashS) {
    EXPECT_TRUE(is_semicolon_switch("/S"));
    EXPECT_TRUE(is_semicolon_switch("/s"));
    for (const char* other : {"S", "-s", "/SS", "/", ""}) {
        EXPECT_FALSE(is_semicolon_switch(other)) << other;
    }
}

}  // namespace
