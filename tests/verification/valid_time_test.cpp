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

// 29 February is checked against the year it falls in: the start year, or the next one for the
// times after the year end.
TEST(ValidTime, TheYearOfEachTimeDecidesWhetherFebruaryHas29Days) {
    struct Case {
        std::vector<std::string> names;
        int start;
        std::optional<int> year;
        std::vector<long> after_first;  // hours after the first name, one per name
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {{"022812Z", "030100Z"}, 0, 1995, {0, 12}, ""},
        {{"022812Z", "030100Z"}, 0, 1996, {0, 36}, ""},
        // Without a year, a file of 29 February says its year is a leap year.
        {{"022812Z", "022900Z", "030100Z"}, 0, std::nullopt, {0, 12, 36}, ""},
        {{"022900Z"}, 0, 1995, {}, "022900Z: 29 February is not a date of 1995"},
        // A series from December 1995 into 1996, and from December 1996 into 1997.
        {{"123100Z", "022812Z", "022900Z", "030100Z"}, 0, 1995, {0, 1428, 1440, 1464}, ""},
        {{"123100Z", "022812Z", "022900Z"}, -1, 1995, {0, 1428, 1440}, ""},
        {{"123100Z", "022900Z"}, 0, 1996, {}, "022900Z: 29 February is not a date of 1997"},
        {{"022900Z", "123100Z", "010100Z"}, 0, 1996, {0, 7344, 7368}, ""},
        {{"123100Z", "022812Z", "030100Z"}, 0, 1996, {0, 1428, 1440}, ""},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& n : c.names) trace += n + " ";
        SCOPED_TRACE(trace + (c.year ? std::to_string(*c.year) : "no year"));
        std::vector<ValidTime> times;
        for (const std::string& n : c.names) times.push_back(*valid_time_from_name(n));
        std::vector<long> hours;
        EXPECT_EQ(place_on_time_line(times, c.start, c.year, hours), c.refusal);
        if (!c.refusal.empty())
            continue;
        ASSERT_EQ(hours.size(), c.names.size());
        for (size_t k = 0; k < hours.size(); ++k) {
            EXPECT_EQ(hours[k] - hours[0], c.after_first[k]) << c.names[k];
        }
    }
}
