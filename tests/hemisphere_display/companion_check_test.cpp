// The refusals of a companion: each names it and the INGEST command that makes it.
#include <gtest/gtest.h>

#include "forecast/hemisphere_display/companion_check.h"

namespace {

HemisphereAnalysis valid_at(int year, int month, int day, int hour) {
    HemisphereAnalysis a;
    a.year = year, a.month = month, a.day = day, a.hour = hour;
    return a;
}

TEST(CompanionCheck, ACompanionOfAnotherTimeIsRefusedNamingBothTimes) {
    struct Case {
        HemisphereAnalysis analysis;
        int year;
        const char* input;
        const char* refusal;  // empty: taken
    };
    const char* const tail = "; make it with INGEST --hemisphere SOURCE ";
    const Case cases[] = {
        {valid_at(2011, 1, 15, 12), 0, "011512Z.50R", ""},
        {valid_at(2011, 1, 15, 12), 2011, "run/011512z.50r", ""},
        {valid_at(2011, 1, 15, 0), 0, "011512Z.50R",
         "011512Z.hemisphere.nc: holds 15 January 2011 00 UTC, not 15 January 12 UTC of "
         "011512Z.50R"},
        {valid_at(2010, 1, 15, 12), 2011, "011512Z.50R",
         "011512Z.hemisphere.nc: holds 15 January 2010 12 UTC, not 15 January 2011 12 UTC of "
         "011512Z.50R"},
        {valid_at(2011, 1, 15, 12), 0, "sample.50R",
         "011512Z.hemisphere.nc: cannot be checked: sample.50R gives no valid time (its name is "
         "not MMDDHHZ.50R)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto refusal =
            companion_time_refusal("011512Z.hemisphere.nc", c.input, c.year, c.analysis);
        if (std::string(c.refusal).empty()) {
            EXPECT_FALSE(refusal) << *refusal;
        } else {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(*refusal, c.refusal + (tail + std::string(c.input)));
        }
    }
}

TEST(CompanionCheck, TheReadersLineIsShownWithTheCompanionsNameInPlaceOfItsPath) {
    EXPECT_EQ(
        companion_reader_refusal("011512Z.hemisphere.nc", "./011512Z.hemisphere.nc", "011512Z.50R",
                                 "./011512Z.hemisphere.nc: no variable height"),
        "011512Z.hemisphere.nc: no variable height; make it with INGEST --hemisphere SOURCE "
        "011512Z.50R");
    EXPECT_EQ(companion_refusal("a/011512Z.hemisphere.nc", "a/011512Z.50R", "not found"),
              "a/011512Z.hemisphere.nc: not found; make it with INGEST --hemisphere SOURCE "
              "a/011512Z.50R");
}

}  // namespace
