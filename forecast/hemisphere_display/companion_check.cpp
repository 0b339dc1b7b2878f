/*
 * Words the refusals of a companion file so that they share one form ending in the command that
 * makes it. The time check reads month, day and hour from the input's file name and compares them
 * with the analysis; a message from the reader is stripped of its path and recast in the same
 * form.
 */
#include "forecast/hemisphere_display/companion_check.h"

#include <cstdio>
#include <filesystem>

#include "model_grid/analysis_name.h"

namespace {

std::string month_name(int month) {
    const std::string_view name = calendar_month_name(month);
    // With an empty name the number stands in, as in "month 13".
    return name.empty() ? "month " + std::to_string(month) : std::string(name);
}

// "15 January 2011 00 UTC"; without the year when it is 0.
std::string time_words(int year, int month, int day, int hour) {
    char hh[16];
    std::snprintf(hh, sizeof hh, "%02d", hour);
    return std::to_string(day) + " " + month_name(month) +
           (year != 0 ? " " + std::to_string(year) : std::string()) + " " + hh + " UTC";
}

}  // namespace

std::string companion_refusal(const std::string& companion, const std::string& input,
                              const std::string& what) {
    return companion + ": " + what + "; make it with INGEST --hemisphere SOURCE " + input;
}

std::string companion_reader_refusal(const std::string& companion, const std::string& path,
                                     const std::string& input, const std::string& reader_line) {
    // companion_refusal puts the companion's name in front, so a leading path is cut off lest the
    // file be named twice. A line that does not start with the path is passed on whole.
    const std::string head = path + ": ";
    const std::string what =
        reader_line.rfind(head, 0) == 0 ? reader_line.substr(head.size()) : reader_line;
    return companion_refusal(companion, input, what);
}

std::optional<std::string> companion_time_refusal(const std::string& companion,
                                                  const std::string& input, int year,
                                                  const HemisphereAnalysis& analysis) {
    const std::string name = std::filesystem::path(input).filename().string();
    const std::optional<NameTime> t = time_of_name(name);
    if (!t) {
        return companion_refusal(
            companion, input,
            "cannot be checked: " + name + " gives no valid time (its name is not MMDDHHZ.50R)");
    }
    // The file name carries no year, so the year is compared only when the caller gives one. With
    // year 0 an analysis of 2011 passes on month, day and hour alone.
    const bool same = analysis.month == t->month && analysis.day == t->day &&
                      analysis.hour == t->hour && (year == 0 || analysis.year == year);
    if (same)
        return std::nullopt;
    return companion_refusal(
        companion, input,
        "holds " + time_words(analysis.year, analysis.month, analysis.day, analysis.hour) +
            ", not " + time_words(year, t->month, t->day, t->hour) + " of " + name);
}
