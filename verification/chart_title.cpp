/*
 * Words the head of the skill chart from finished verifications. The first line joins the scheme
 * names of every run; the second takes domain, dates and pair counts from the first run alone. The
 * dates come from the two ends of its analysis list, so that list must be in time order.
 */
#include "verification/chart_title.h"

#include <tuple>

#include "model_grid/analysis_name.h"

namespace {

std::string month_name(int month) {
    const std::string_view name = calendar_month_name(month);
    return name.empty() ? "?" : std::string(name);
}

std::string year_suffix(std::optional<int> year) {
    return year ? " " + std::to_string(*year) : std::string();
}

}  // namespace

std::string period_text(const std::vector<AnalysisFile>& analyses, std::optional<int> year) {
    if (analyses.empty())
        return {};
    const ValidTime& first = analyses.front().time;
    const ValidTime& last = analyses.back().time;
    // A series spans less than a year, so one that ends earlier in the calendar than it
    // starts runs over the year end.
    const bool next_year =
        std::tie(last.month, last.day, last.hour) < std::tie(first.month, first.day, first.hour);
    // The bool adds 0 or 1: a series starting in 1995 and running over the year end closes in
    // 1996.
    const std::optional<int> last_year = year ? std::optional<int>(*year + next_year) : year;
    const std::string end =
        std::to_string(last.day) + " " + month_name(last.month) + year_suffix(last_year);
    // The same month is not enough: 20 January 1995 to 5 January 1996 must keep both months and
    // years.
    if (!next_year && first.month == last.month) {
        if (first.day == last.day)
            return end;
        return std::to_string(first.day) + " to " + end;
    }
    return std::to_string(first.day) + " " + month_name(first.month) +
           (next_year ? year_suffix(year) : std::string()) + " to " + end;
}

std::vector<std::string> chart_title_lines(std::span<const Verification> runs,
                                           std::optional<int> year) {
    std::string schemes;
    for (size_t k = 0; k < runs.size(); ++k) {
        // Three schemes a, b, c come out as "a, b and c".
        if (k > 0)
            schemes += k + 1 == runs.size() ? " and " : ", ";
        schemes += runs[k].scheme;
    }
    std::string head = std::string("How good is the forecast? ") +
                       (runs.size() > 1 ? "Schemes " : "Scheme ") + schemes + " beside persistence";
    // Must come before runs.front(), which is undefined on an empty span.
    if (runs.empty())
        return {head};
    const Verification& v = runs.front();
    int kept = 0;
    // Each pair that enters the means adds 1; with 84 pairs and 79 kept, 5 are left out.
    for (const PairScores& p : v.pairs) kept += p.in_means;
    const int left_out = int(v.pairs.size()) - kept;
    const std::string domain = v.hemisphere ? std::string("Domain hemisphere")
                                            : "Domain regional " + std::to_string(v.columns) +
                                                  " x " + std::to_string(v.rows);
    std::string scope = domain + ", " + period_text(v.analyses, year) + ", " +
                        std::to_string(kept) + (kept == 1 ? " pair" : " pairs");
    if (left_out > 0)
        scope += " (" + std::to_string(left_out) + " more left out)";
    return {head, scope};
}
