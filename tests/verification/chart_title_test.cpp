// The title of the skill chart: the schemes, the domain, the period with its year, the pairs.
#include <gtest/gtest.h>

#include "verification/chart_title.h"

namespace {

AnalysisFile analysis(int month, int day, int hour) {
    AnalysisFile a;
    a.time = {month, day, hour};
    return a;
}

}  // namespace

TEST(ChartTitle, ThePeriodNamesItsDaysMonthsAndYear) {
    struct Case {
        ValidTime first, last;
        // The year of the first time, not the last: 28 December to 3 January with 1995 must end in
        // 1996. With nullopt the text carries no year at all.
        std::optional<int> year;
        const char* text;
    };
    const Case cases[] = {
        {{1, 5, 0}, {1, 20, 12}, 1996, "5 to 20 January 1996"},
        {{1, 5, 0}, {1, 20, 12}, std::nullopt, "5 to 20 January"},
        {{1, 5, 0}, {1, 5, 12}, 1996, "5 January 1996"},
        {{2, 27, 0}, {3, 2, 0}, 1996, "27 February to 2 March 1996"},
        {{12, 28, 0}, {1, 3, 12}, 1995, "28 December 1995 to 3 January 1996"},
        {{12, 28, 0}, {1, 3, 12}, std::nullopt, "28 December to 3 January"},
    };
    for (const Case& c : cases) {
        // Only the two ends of the period are passed, earliest first. In the 5 January row they
        // lie 12 hours apart and must collapse into one day.
        const std::vector<AnalysisFile> analyses = {
            analysis(c.first.month, c.first.day, c.first.hour),
            analysis(c.last.month, c.last.day, c.last.hour)};
        EXPECT_EQ(period_text(analyses, c.year), c.text);
    }
}

TEST(ChartTitle, NamesTheSchemesTheDomainAndThePairsInTheMeans) {
    Verification v;
    v.columns = 25;
    v.rows = 20;
    v.analyses = {analysis(1, 5, 0), analysis(1, 5, 12), analysis(1, 6, 0)};
    // Both start with the default in_means, which must be true for the expected count of 2 pairs.
    PairScores kept, left_out;
    left_out.in_means = false;
    v.pairs = {kept, kept, left_out};
    std::vector<Verification> runs = {v};
    EXPECT_EQ(chart_title_lines(runs, 1996),
              (std::vector<std::string>{
                  "How good is the forecast? Scheme classic beside persistence",
                  "Domain regional 25 x 20, 5 to 6 January 1996, 2 pairs (1 more left out)"}));
    runs.push_back(v);
    runs.back().scheme = "modern";
    // Each run now has one pair and the title must still say 1 pair, in the singular, so the count
    // is not summed over the runs.
    runs.front().pairs = {kept};
    runs.back().pairs = {kept};
    EXPECT_EQ(chart_title_lines(runs, std::nullopt),
              (std::vector<std::string>{
                  "How good is the forecast? Schemes classic and modern beside persistence",
                  "Domain regional 25 x 20, 5 to 6 January, 1 pair"}));
    runs = {v};
    runs.front().scheme = "hemisphere T42";
    // The run still has the 25 columns and 20 rows of v, but a hemisphere title must leave them
    // out.
    runs.front().hemisphere = true;
    EXPECT_EQ(chart_title_lines(runs, 1996),
              (std::vector<std::string>{
                  "How good is the forecast? Scheme hemisphere T42 beside persistence",
                  "Domain hemisphere, 5 to 6 January 1996, 2 pairs (1 more left out)"}));
}
