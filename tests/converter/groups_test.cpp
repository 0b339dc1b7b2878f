// Single groups and rules: field integers, column texts, latitude texts and elevations, the
// temperature's parity, dew-point depressions, wind hundreds and the hour window.
#include "converter/field_integer.h"
#include "converter/hour_window.h"
#include "converter/report_decoding.h"
#include "converter/station_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Leading blanks and one sign directly before the digits are accepted, and the rest must be digits
// to the end: "  42" gives 42, but "12 " and "- 5" give 0. The range is that of 16 bits, so
// "32768" gives 0 rather than a clamped 32767. The result alone does not tell a failed field from
// a real zero.
TEST(ConverterFieldInteger, ReadsDigitsAndZeroForAnythingElse) {
    const struct {
        const char* field;
        int value;
    } cases[] = {
        {"583", 583},     {"  42", 42},       {"+7", 7},    {"-12", -12}, {"007", 7},
        {"", 0},          {"   ", 0},         {"12 ", 0},   {"1A", 0},    {"//", 0},
        {"5/", 0},        {"-", 0},           {"+", 0},     {"- 5", 0},   {" -0", 0},
        {"32767", 32767}, {"-32768", -32768}, {"32768", 0}, {"99999", 0}, {"-32769", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field_integer(c.field), c.value) << '"' << c.field << '"';
    }
}

// Columns count from 1. A start before or behind the text gives an empty string or '\0', so short
// lines can be read without a length check first.
TEST(ConverterFieldInteger, ColumnsReachOnlyAsFarAsTheText) {
    EXPECT_EQ(text_columns("72201 TTAA", 1, 5), "72201");
    EXPECT_EQ(text_columns("abc", 2, 9), "bc");
    EXPECT_EQ(text_columns("abc", 4, 9), "");
    EXPECT_EQ(text_columns("abc", 0, 2), "");
    EXPECT_EQ(text_column("abc", 3), 'c');
    EXPECT_EQ(text_column("abc", 4), '\0');
    // The limit counts the whole text, not the added part: 250 characters leave room for 5 of the
    // 10, and the rest is dropped silently.
    std::string text(250, 'x');
    append_limited(text, "0123456789", 255);
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.substr(250), "01234");
}

// The degrees stay text, so "081" keeps its zero, and the flag puts a minus in front. 59 minutes
// give 5900 / 60 = 98.33, cut to 98. Minutes above 59 are not refused: 60 gives 100, written as
// three digits with no carry into the degrees.
TEST(ConverterStationTexts, MinutesBecomeTruncatedHundredths) {
    EXPECT_EQ(degrees_text("45", "03", false), "45.05");
    EXPECT_EQ(degrees_text("45", "30", false), "45.50");
    EXPECT_EQ(degrees_text("45", "59", false), "45.98");
    EXPECT_EQ(degrees_text("45", "00", false), "45.00");
    EXPECT_EQ(degrees_text("33", "56", true), "-33.93");
    EXPECT_EQ(degrees_text("081", "47", false), "081.78");
    EXPECT_EQ(degrees_text("45", "60", false), "45.100");
    EXPECT_EQ(degrees_text("45", "", false), "45.00");
    // Every minute gives floor(minutes * 100 / 60), the exact value.
    for (int minutes = 0; minutes < 60; ++minutes) {
        char field[16];
        std::snprintf(field, sizeof field, "%02d", minutes);
        char expected[32];
        std::snprintf(expected, sizeof expected, "10.%02d", minutes * 100 / 60);
        EXPECT_EQ(degrees_text("10", field, false), expected) << minutes;
    }
}

// Feet times 0.3048 are cut toward zero: 1000 gives 304.8 and so 304, -227 gives -69.19 and so
// -69. In "1000 " the blank behind the digits makes the whole field read as 0.
TEST(ConverterStationTexts, ElevationFeetBecomeWholeMetres) {
    EXPECT_EQ(elevation_metres_text(" 1000"), "304");
    EXPECT_EQ(elevation_metres_text("1000 "), "0");
    EXPECT_EQ(elevation_metres_text("   43"), "13");
    EXPECT_EQ(elevation_metres_text(" -227"), "-69");
    EXPECT_EQ(elevation_metres_text("     "), "0");
    EXPECT_EQ(elevation_metres_text("    3"), "0");
}

TEST(ConverterStationTexts, TableLineColumns) {
    // North and west are written without a sign, south and east with a minus. 0814 7W splits into
    // "081" and 47 minutes, which give 78 hundredths.
    const StationPosition key_west =
        station_position_from_line("KEY  72201 2433N 08147W    43 KEY WEST/INT");
    EXPECT_EQ(key_west.latitude_text, "24.55");
    EXPECT_EQ(key_west.longitude_text, "081.78");
    EXPECT_EQ(key_west.elevation_text, "13");
    const StationPosition south_east = station_position_from_line("     68842 3359S 02537E   200");
    EXPECT_EQ(south_east.latitude_text, "-33.98");
    EXPECT_EQ(south_east.longitude_text, "-025.61");
    EXPECT_EQ(south_east.elevation_text, "60");
    // A short line gives its fields as far as it reaches.
    const StationPosition short_line = station_position_from_line("     72201 24");
    EXPECT_EQ(short_line.latitude_text, "24.00");
    EXPECT_EQ(short_line.longitude_text, ".00");
    EXPECT_EQ(short_line.elevation_text, "0");
}

// The three temperature digits are tenths, and an odd last digit means below zero: 053 is -5.3,
// 052 is +5.2. The text is built from the first two characters, so it keeps leading zeros and
// slashes. In the group ending at "1" the tenths column is absent, so the odd digit that is there
// makes no minus.
TEST(ConverterGroup, TemperatureSignFollowsTheTenthsDigit) {
    const struct {
        const char* group;
        int tenths;
        const char* text;
    } cases[] = {
        {"50583 05356 26529", -53, "-05"},  {"50583 05256 26529", 52, "05"},
        {"50583 11765 26529", -117, "-11"}, {"50583 00056 26529", 0, "00"},
        {"50583 0//56 26529", 0, "0/"},     {"50583 1", 1, "1"},
    };
    for (const auto& c : cases) {
        UpperAirRecord record;
        decode_500_group(c.group, record);
        EXPECT_EQ(temperature_tenths(c.group), c.tenths) << c.group;
        EXPECT_EQ(record.temperature_text, c.text) << c.group;
    }
}

// Codes up to 50 are tenths of a degree, and those from 56 on are whole degrees plus 50: 56 gives
// 6.0 and 99 gives 49.0. The dew point is the temperature minus this depression, worked out in
// tenths and then cut to whole degrees.
TEST(ConverterGroup, DewPointFromTheDepressionCode) {
    EXPECT_EQ(depression_tenths(5), 5);
    EXPECT_EQ(depression_tenths(50), 50);
    EXPECT_EQ(depression_tenths(56), 60);
    EXPECT_EQ(depression_tenths(99), 490);
    const struct {
        const char* group;
        const char* dewpoint;
    } cases[] = {
        {"50583 11765 26529", "-26"},  // -11.7 - 15.0
        {"50583 01000 26529", "1"},    // +1.0 - 0.0
        {"50583 01005 26529", "0"},    // +1.0 - 0.5 = +0.5
        {"50583 00105 26529", "0"},    // -0.1 - 0.5 = -0.6
        {"50583 00905 26529", "-1"},   // -0.9 - 0.5 = -1.4
        {"50583 052// 26529", "5"},    // DD // reads as 0
        {"50583 05256 26529", "0"},    // +5.2 - 6.0 = -0.8
    };
    for (const auto& c : cases) {
        UpperAirRecord record;
        decode_500_group(c.group, record);
        EXPECT_EQ(record.dewpoint_text, c.dewpoint) << c.group;
    }
    // Cutting goes toward zero, so -0.5 becomes "0" with no minus sign and -22.7 becomes "-22",
    // not "-23".
    EXPECT_EQ(whole_degrees_text(-5), "0");
    EXPECT_EQ(whole_degrees_text(5), "0");
    EXPECT_EQ(whole_degrees_text(0), "0");
    EXPECT_EQ(whole_degrees_text(-10), "-1");
    EXPECT_EQ(whole_degrees_text(-227), "-22");
}

// The third digit carries the hundreds of the speed: 271 15 is 100 + 15, and 276 20 is also one
// hundred more, since 5 is taken off a digit of 5 or above. The direction text keeps that digit as
// reported, while the speed loses its leading zeros.
TEST(ConverterGroup, WindHundredsAndLeadingZeros) {
    const struct {
        const char* wind;
        const char* direction;
        const char* speed;
    } cases[] = {
        {"27115", "271", "115"}, {"27005", "270", "5"},   {"27000", "270", "0"},
        {"27620", "276", "120"}, {"27201", "272", "201"}, {"27705", "277", "205"},
        {"27565", "275", "65"},  {"2701", "270", "1"},    {"270", "270", ""},
        {"/////", "///", "//"},
    };
    for (const auto& c : cases) {
        UpperAirRecord record;
        decode_500_group(std::string("50583 11765 ") + c.wind, record);
        EXPECT_EQ(record.wind_direction_text, c.direction) << c.wind;
        EXPECT_EQ(record.wind_speed_text, c.speed) << c.wind;
    }
}

// A bad character spoils its whole pair: "117X5" loses the temperature along with the dew point,
// and "265,9" the direction along with the speed. The height stands alone. Signs count as bad
// here, although field_integer accepts them. The slashes are as many as the columns reached, so
// "2X" gives "//" and an empty speed.
TEST(ConverterGroup, AFieldThatIsNotANumberIsWrittenAsMissing) {
    const struct {
        const char* group;
        const char* height;
        const char* temperature;
        const char* dewpoint;
        const char* direction;
        const char* speed;
    } cases[] = {
        {"50NAN 11765 26529", "///", "-11", "-26", "265", "29"},
        {"50nan 11765 26529", "///", "-11", "-26", "265", "29"},
        {"50,83 1,765 26,29", "///", "//", "//", "///", "//"},
        {"505-3 +1765 265,9", "///", "//", "//", "///", "//"},
        {"50583 117X5 26529", "583", "//", "//", "265", "29"},
        {"50583 04970  29502", "583", "-04", "-24", "///", "//"},  // shifted by a second blank
        {"50583 -1765 27115", "583", "//", "//", "271", "115"},
        {"50583 11765 CHECK", "583", "-11", "-26", "///", "//"},
        {"50583 11765 27", "583", "-11", "-26", "27", ""},  // cut short: as far as it goes
        {"50583 11765 2X", "583", "-11", "-26", "//", ""},
        {"50/// ///// 27115", "///", "//", "0", "271", "115"},  // as always: slashes stay
        {"50583 0//56 26529", "583", "0/", "-6", "265", "29"},
    };
    for (const auto& c : cases) {
        UpperAirRecord record;
        decode_500_group(c.group, record);
        EXPECT_EQ(record.height_text, c.height) << c.group;
        EXPECT_EQ(record.temperature_text, c.temperature) << c.group;
        EXPECT_EQ(record.dewpoint_text, c.dewpoint) << c.group;
        EXPECT_EQ(record.wind_direction_text, c.direction) << c.group;
        EXPECT_EQ(record.wind_speed_text, c.speed) << c.group;
        // The remaining station texts stay empty, yet ten fields must still give nine commas; one
        // more would shift the columns behind it.
        record.station_number = "72201";
        EXPECT_FALSE(holds_separator(record)) << c.group;
        const std::string line = format_record(record);
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 9) << line;
    }
}

// Columns behind the end give empty texts, not slashes. The dew point is calculated, so unreadable
// digits give 0 - 0 and the text "0".
TEST(ConverterGroup, ShortGroupGivesFieldsAsFarAsItReaches) {
    UpperAirRecord record;
    decode_500_group("50/// /////", record);
    EXPECT_EQ(record.height_text, "///");
    EXPECT_EQ(record.temperature_text, "//");
    EXPECT_EQ(record.dewpoint_text, "0");
    EXPECT_EQ(record.wind_direction_text, "");
    EXPECT_EQ(record.wind_speed_text, "");
}

// The argument is compared as it stands, without trimming or reading it as a number. Any other
// text, "12Z" for example, is no error and lets all hours through.
TEST(ConverterHourWindow, ExactArgumentsChooseTheWindow) {
    EXPECT_EQ(hour_window_from_argument("00"), HourWindow::around_00);
    EXPECT_EQ(hour_window_from_argument("0"), HourWindow::around_00);
    EXPECT_EQ(hour_window_from_argument("12"), HourWindow::around_12);
    for (const char* other : {"", "012", "12Z", " 12", "00 ", "6", "18"}) {
        EXPECT_EQ(hour_window_from_argument(other), HourWindow::every_hour) << other;
    }
    // Each window runs from one hour before its centre to two hours after, and this one crosses
    // midnight.
    for (const char* hour : {"23", "00", "01", "02"}) {
        EXPECT_TRUE(hour_passes(HourWindow::around_00, hour));
        EXPECT_FALSE(hour_passes(HourWindow::around_12, hour));
    }
    for (const char* hour : {"11", "12", "13", "14"}) {
        EXPECT_TRUE(hour_passes(HourWindow::around_12, hour));
        EXPECT_FALSE(hour_passes(HourWindow::around_00, hour));
    }
    // Hours are compared as two-character texts, so a cut-off "0" does not count as "00"; it
    // passes just when no window is set.
    for (const char* hour : {"22", "03", "10", "15", "18", "0", ""}) {
        EXPECT_FALSE(hour_passes(HourWindow::around_00, hour)) << hour;
        EXPECT_FALSE(hour_passes(HourWindow::around_12, hour)) << hour;
        EXPECT_TRUE(hour_passes(HourWindow::every_hour, hour));
    }
}
