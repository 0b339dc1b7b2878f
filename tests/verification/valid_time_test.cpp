#include <gtest/gtest.h>

#include "verification/valid_time.h"

TEST(ValidTime, NamesGiveTheirTimeOrNothing) {
    const std::optional<ValidTime> t = valid_time_from_name("series/010512Z.50R");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->month, 1);
    EXPECT_EQ(t->day, 5);
    EXPECT_EQ(t->hour, 12);
    EXPECT_EQ(valid_time_text(*t), "010512Z");
    EXPECT_TRUE(valid_time_from_name("102400z.50r"));
    EXPECT_TRUE(valid_time_from_name("022900Z.50R"));
    for (const char* bad : {"sample.50R", "0105Z.50R", "013212Z.50R", "130112Z.50R", "010524Z.50R",
                            "023012Z.50R", "010512ZA.50R", "01051 Z.50R"}) {
        EXPECT_FALSE(valid_time_from_name(bad)) << bad;
    }
}

namespace {

std::vector<long> hours_of(const std::vector<std::string>& names, int start,
                           std::optional<int> year = std::nullopt) {
    std::vector<ValidTime> times;
    for (const std::string& n : names) times.push_back(*valid_time_from_name(n));
    std::vector<long> hours;
    EXPECT_EQ(place_on_time_line(times, start, year, hours), "");
    return hours;
}

}  // namespace

TEST(ValidTime, ASeriesAcrossTheYearEndStartsInDecember) {
    const std::vector<long> h = hours_of({"010100Z", "123112Z", "123100Z", "010112Z"}, -1);
    EXPECT_EQ(h[0] - h[2], 24);  // 31 December 00 UTC to 1 January 00 UTC
    EXPECT_EQ(h[1] - h[2], 12);
    EXPECT_EQ(h[3] - h[1], 24);
}

TEST(ValidTime, LaterFilesEarlierInTheCalendarBelongToTheNextYear) {
    const std::vector<long> h = hours_of({"123112Z", "010100Z", "010112Z"}, 0);
    EXPECT_EQ(h[1] - h[0], 12);
    EXPECT_EQ(h[2] - h[0], 24);
}

TEST(ValidTime, TheYearDecidesWhetherFebruaryHas29Days) {
    EXPECT_EQ(hours_of({"022812Z", "030100Z"}, 0, 1995)[1] - hours_of({"022812Z"}, 0, 1995)[0], 12);
    std::vector<long> leap = hours_of({"022812Z", "030100Z"}, 0, 1996);
    EXPECT_EQ(leap[1] - leap[0], 36);
    // Without a year, a file of 29 February says the year is a leap year.
    leap = hours_of({"022812Z", "022900Z", "030100Z"}, 0);
    EXPECT_EQ(leap[2] - leap[0], 36);

    std::vector<long> hours;
    EXPECT_EQ(place_on_time_line({*valid_time_from_name("022900Z")}, 0, 1995, hours),
              "022900Z: 29 February is not a date of 1995");
}
