#include "forecast/driver/input_file_name.h"

#include "forecast/driver/analysis_time.h"
#include "forecast/driver/valid_time.h"

#include <gtest/gtest.h>

#include "forecast/driver/settings_check.h"

TEST(InputFileName, CutsMonthDayAndTime) {
    struct Case {
        const char* name;
        float month;
        const char* day;
        const char* time;
    };
    const Case cases[] = {
        {"102400Z.50R", 10, "24", " 00Z"},
        {"0315123.50R", 3, "15", " 123"},
        {"03", 3, "", " "},  // two characters: no day, the time text a blank
        {"0315", 3, "15", " "},
        {"03151", 3, "15", " 1"},
        {"AB1500Z.50R", 0, "15", " 00Z"},  // letters: month 0
        {"1A", 1, "", " "},                // a number as far as the characters form one
        {"", 0, "", " "},
    };
    for (const Case& c : cases) {
        const InputDate date = cut_input_file_name(c.name);
        EXPECT_EQ(date.month, c.month) << c.name;
        EXPECT_EQ(date.day_text, c.day) << c.name;
        EXPECT_EQ(date.time_text, c.time) << c.name;
    }
}

TEST(InputFileName, MonthNamesOnlyForOneToTwelve) {
    const MonthNames names = make_month_names();
    EXPECT_EQ(month_name(names, 1), " January");
    EXPECT_EQ(month_name(names, 3), " March");
    EXPECT_EQ(month_name(names, 12), " December");
    for (float month : {0.0f, 13.0f, 99.0f, -1.0f, 2.5f}) {
        EXPECT_EQ(month_name(names, month), "") << month;
    }
    EXPECT_EQ(cut_input_file_name("9915").month, 99);
}

TEST(AnalysisTime, ComesFromTheNameAndTheYearOrIsNotKnown) {
    const struct {
        const char* name;
        int year;
        std::optional<ReferenceTime> time;
        const char* why;
    } cases[] = {
        {"102400Z.50R", 1995, ReferenceTime{1995, 10, 24, 0}, ""},
        {"series/011512z.50r", 1996, ReferenceTime{1996, 1, 15, 12}, ""},
        {"022912Z.50R", 1996, ReferenceTime{1996, 2, 29, 12}, ""},
        {"022912Z.50R", 1995, std::nullopt, "the name 022912Z.50R gives a day 1995 does not have"},
        {"102400Z.50R", 0, std::nullopt,
         "the year of 102400Z.50R is not known (--year YYYY gives it)"},
        {"132400Z.50R", 1995, std::nullopt,
         "the name 132400Z.50R gives no analysis time (MMDDHHZ.50R)"},
        {"103200Z.50R", 1995, std::nullopt, ""},
        {"102424Z.50R", 1995, std::nullopt, ""},
        {"1024002.50R", 1995, std::nullopt, ""},
        {"sample.50R", 1995, std::nullopt, ""},
        {"1024", 1995, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        std::string why;
        const std::optional<ReferenceTime> time = analysis_time(c.name, c.year, &why);
        ASSERT_EQ(time.has_value(), c.time.has_value()) << c.name << " " << why;
        if (time) {
            EXPECT_EQ(hours_since_text(*time), hours_since_text(*c.time)) << c.name;
        } else if (*c.why) {
            EXPECT_EQ(why, c.why);
        } else {
            EXPECT_NE(why.find("gives no analysis time"), std::string::npos) << c.name << why;
        }
    }
}

TEST(ValidTime, AddsTheMapsHoursAcrossMonthAndYearEnds) {
    const struct {
        const char* name;
        int year, hours;
        const char* valid;  // valid_time_text, or "" for no time
    } cases[] = {
        {"102400Z.50R", 0, 12, "valid 24/12Z"},
        {"102400Z.50R", 0, 24, "valid 25/00Z"},
        {"103112Z.50R", 0, 12, "valid 01/00Z"},  // into November
        {"093018Z.50R", 0, 36, "valid 02/06Z"},  // a month of 30 days
        {"123118Z.50R", 2023, 12, "valid 01/06Z"},
        {"022812Z.50R", 2024, 12, "valid 29/00Z"},
        {"022812Z.50R", 2023, 12, "valid 01/00Z"},
        {"022812Z.50R", 2100, 24, "valid 01/12Z"},  // no 29th in a century year but every 400th
        {"022812Z.50R", 2000, 24, "valid 29/12Z"},
        {"022912Z.50R", 0, 12, "valid 01/00Z"},  // only a leap year has the 29th
        {"022800Z.50R", 0, 12, "valid 28/12Z"},  // the same day in any year
        {"022812Z.50R", 0, 12, ""},              // the 29th or the 1st: the year decides
        {"022912Z.50R", 2023, 12, ""},
        {"132400Z.50R", 0, 12, ""},
        {"sample.50R", 2023, 12, ""},
    };
    for (const auto& c : cases) {
        const std::optional<ReferenceTime> time = valid_time(c.name, c.year, c.hours);
        EXPECT_EQ(time ? valid_time_text(*time) : "", c.valid)
            << c.name << " " << c.year << " +" << c.hours;
    }
    const std::optional<ReferenceTime> new_year = valid_time("123118Z.50R", 2023, 12);
    ASSERT_TRUE(new_year);
    EXPECT_EQ(new_year->year, 2024);
    EXPECT_EQ(new_year->month, 1);
}

TEST(SettingsCheck, RefusesLayoutsAndScreensTheProgramCannotDraw) {
    RunSettings s;
    s.smooth_every = 3;
    s.time_step_seconds = 3600;
    s.allowed_error_growth = 1;
    s.initial_field_source = 0;
    const struct {
        float layout, mode;
        const char* refusal;  // a part of the message, or "" for accepted
    } cases[] = {
        {1, 12, ""},
        {1, 9, ""},
        {1, 2, ""},
        {4, 12, ""},
        {2, 12, "map_layout is 2; the values allowed are 1"},
        {0, 12, "map_layout is 0"},
        {1, 1, "screen_mode is 1; the values allowed are 2 (640 x 200), 9 (640 x 350) and 12"},
        {1, 12.5f, "screen_mode is 12.5"},
        {4, 9, "map_layout 4 (four panels) needs screen_mode 12; screen_mode is 9"},
        {4, 2, "screen_mode is 2"},
    };
    for (const auto& c : cases) {
        s.map_layout = c.layout;
        s.screen_mode = c.mode;
        const std::string refusal = check_run_settings(s).value_or("");
        if (std::string(c.refusal).empty()) {
            EXPECT_EQ(refusal, "") << c.layout << " " << c.mode;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
    }
}

TEST(SettingsCheck, PassesOnTheModelsRefusals) {
    RunSettings s;
    s.map_layout = 1;
    s.screen_mode = 12;
    s.smooth_every = 3;
    s.time_step_seconds = 3600;
    s.initial_field_source = 2;
    EXPECT_EQ(check_run_settings(s), check_model_settings(s));
    EXPECT_TRUE(check_run_settings(s));
}
