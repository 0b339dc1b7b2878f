/*
 * Turns finished verifications into text in two forms: an aligned table with a row per pair
 * followed by the means by lead, and comma-separated lines for programs. The records are only
 * read; the means and the winner of a pair come from lead_means and forecast_won. A score that
 * could not be formed arrives as NaN and shows as a dash in the table but as an empty field in the
 * CSV.
 */
#include "verification/score_report.h"

#include <cmath>
#include <cstdio>

namespace {

std::string fixed(float value, int width, int decimals) {
    // The dash takes the full width, seven blanks before it for a width of 8, so later columns
    // stay in line. The width must be at least 1, or the count of blanks would wrap round to a
    // huge size.
    if (std::isnan(value))
        return std::string(size_t(width - 1), ' ') + "-";
    char text[48];
    // The width is a minimum: a longer number pushes the row to the right rather than losing
    // digits. The buffer holds even the largest float, 39 digits before the point, at the one
    // decimal used here.
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, double(value));
    return text;
}

std::string region_text(const ScoreRegion& r) {
    return std::string(r.name) + " i " + std::to_string(r.first_column) + ".." +
           std::to_string(r.last_column) + ", j " + std::to_string(r.first_row) + ".." +
           std::to_string(r.last_row);
}

int points_in(const GridPoints& points, const ScoreRegion& r) {
    int count = 0;
    for (int j = r.first_row; j <= r.last_row; ++j) {
        for (int i = r.first_column; i <= r.last_column; ++i) count += has_point(points, i, j);
    }
    return count;
}

}  // namespace

void write_score_table(std::ostream& out, const Verification& v) {
    out << "Scores in m (bias, RMS error) and S1; F the forecast, P persistence (the initial "
           "height analysis kept)\n";
    out << "  " << region_text(v.regions[INTERIOR]) << "; " << region_text(v.regions[CORE]) << "\n";
    if (const int left_out = point_count(v.left_out); left_out > 0) {
        // By the regions in scores.cpp the core lies within the interior, so one point can count
        // in both numbers, and a point on the grid's boundary counts in neither.
        out << "  " << left_out << " grid points marked as filled are left out of every score ("
            << points_in(v.left_out, v.regions[INTERIOR]) << " of them in the interior, "
            << points_in(v.left_out, v.regions[CORE]) << " in the core)\n";
    }
    out << "\n";
    out << "                     |                 interior                   |"
           "            core            |\n";
    out << "initial valid   lead |  bias F  bias P   RMS F   RMS P  S1 F  S1 P |   RMS F   RMS P"
           "  S1 F  S1 P | better\n";
    // Starting from the first pair's own initial time keeps a blank line from appearing above the
    // first row; later ones separate the groups that share an initial time. The test for no pairs
    // keeps front() off an empty list.
    size_t last_initial = v.pairs.empty() ? 0 : v.pairs.front().initial;
    for (const PairScores& p : v.pairs) {
        if (p.initial != last_initial) {
            out << "\n";
            last_initial = p.initial;
        }
        const MapScores& fi = p.forecast[INTERIOR];
        const MapScores& pi = p.persistence[INTERIOR];
        const MapScores& fc = p.forecast[CORE];
        const MapScores& pc = p.persistence[CORE];
        // The widths must match the heading: four numbers of 8 and two of 6 fill the interior's 44
        // characters, two of each the core's 28. The core's bias is not shown here but does go
        // into the CSV.
        out << v.analyses[p.initial].name << " " << v.analyses[p.verifying].name << " "
            << fixed(float(p.lead_hours), 2, 0) << " h |" << fixed(fi.bias, 8, 1)
            << fixed(pi.bias, 8, 1) << fixed(fi.rms, 8, 1) << fixed(pi.rms, 8, 1)
            << fixed(fi.s1, 6, 1) << fixed(pi.s1, 6, 1) << " |" << fixed(fc.rms, 8, 1)
            << fixed(pc.rms, 8, 1) << fixed(fc.s1, 6, 1) << fixed(pc.s1, 6, 1) << " | "
            << (forecast_won(p) ? "F" : "P") << (p.in_means ? "" : "  (left out of the means)")
            << "\n";
    }

    out << "\nMeans by lead over the pairs";
    bool any_left_out = false;
    for (const PairScores& p : v.pairs) any_left_out = any_left_out || !p.in_means;
    out << (any_left_out ? " kept in the means" : "") << ":\n";
    out << "lead pairs |  bias F  bias P   RMS F   RMS P  S1 F  S1 P |   RMS F   RMS P  S1 F  "
           "S1 P |\n";
    for (const LeadMeans& m : lead_means(v)) {
        // A lead without pairs has no means to print. Its 0 stands in the same column as the pair
        // counts of the other rows.
        if (m.pairs == 0) {
            out << fixed(float(m.lead_hours), 2, 0) << " h     0 | no pairs\n";
            continue;
        }
        const MapScores& fi = m.forecast[INTERIOR];
        const MapScores& pi = m.persistence[INTERIOR];
        out << fixed(float(m.lead_hours), 2, 0) << " h " << fixed(float(m.pairs), 5, 0) << " |"
            << fixed(fi.bias, 8, 1) << fixed(pi.bias, 8, 1) << fixed(fi.rms, 8, 1)
            << fixed(pi.rms, 8, 1) << fixed(fi.s1, 6, 1) << fixed(pi.s1, 6, 1) << " |"
            << fixed(m.forecast[CORE].rms, 8, 1) << fixed(m.persistence[CORE].rms, 8, 1)
            << fixed(m.forecast[CORE].s1, 6, 1) << fixed(m.persistence[CORE].s1, 6, 1) << " |\n";
    }
    out << "\n";
    for (const LeadMeans& m : lead_means(v)) {
        if (m.pairs == 0)
            continue;
        out << fixed(float(m.lead_hours), 2, 0) << " h: forecast beats persistence in "
            << m.forecast_won_rms << " of " << m.pairs << " on RMS error, in " << m.forecast_won_s1
            << " of " << m.pairs << " on S1 (interior)\n";
    }
}

std::string score_csv(std::span<const Verification> runs) {
    std::string csv = "initial,valid,lead_h,region,kind,bias_m,rms_m,s1,in_means,scheme\n";
    const auto number = [](float value) {
        // An empty field keeps the commas in place, so a line has its ten fields even when a score
        // is unset.
        if (std::isnan(value))
            return std::string();
        char text[32];
        // Nine significant digits are enough for a float to be read back as exactly the same
        // value.
        std::snprintf(text, sizeof text, "%.9g", double(value));
        return std::string(text);
    };
    for (const Verification& v : runs) {
        std::string scheme = v.scheme;
        // Each pass turns one comma and the blank after it into a single blank and searches again
        // from the front, so the loop ends when no such comma is left.
        for (size_t at = scheme.find(", "); at != std::string::npos; at = scheme.find(", "))
            scheme.replace(at, 2, " ");
        for (const PairScores& p : v.pairs) {
            // Two regions times two kinds give four lines for each pair. Pairs left out of the
            // means are written as well, with 0 in in_means, so a reader of the file must filter
            // on that field to get the same means.
            for (int r = 0; r < 2; ++r) {
                const std::array<const MapScores*, 2> kinds = {&p.forecast[r], &p.persistence[r]};
                for (int k = 0; k < 2; ++k) {
                    csv += v.analyses[p.initial].name + "," + v.analyses[p.verifying].name + "," +
                           std::to_string(p.lead_hours) + "," + v.regions[r].name + "," +
                           (k == 0 ? "forecast" : "persistence") + "," + number(kinds[k]->bias) +
                           "," + number(kinds[k]->rms) + "," + number(kinds[k]->s1) + "," +
                           (p.in_means ? "1" : "0") + "," + scheme + "\n";
                }
            }
        }
    }
    return csv;
}
